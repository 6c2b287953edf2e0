// The real teldrum binary on the headless backend: the order of the start-up
// steps on a first run, after an abnormal end and after a version change; a
// close from outside; the command-line words against waits and screens.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/headless.h"
#include "platform/cp_text.h"
#include "host/surface.h"
#include "teldrum_run_fixture.h"

namespace {

using teldrum_run::read_file;
using teldrum_run::write_file;
namespace fs = std::filesystem;

// A day without a flagged name day: no celebrants box comes.
const char* const kDate = "2026-03-04 10:00:00";
// Over no object of the menu.
const std::string kRest = "move 560 440\nwait 60\n";
// The close control at the title bar's right end, where a snapshot of the
// menu shows it; the menu and the holidays window have the same frame.
const std::string kCloseClick = "move 626 12\nwait 40\nclick 626 12\nwait 200\n";

// A program folder as run.sh installs it, with the packer in its folder.
class TeldrumRun : public teldrum_run::TeldrumRunTest {
 protected:
  void SetUp() override { make_program_folder(); }

  // A run before this one that ended normally: "boot" at 0, this version,
  // backed up today; and a persons index.
  void earlier_normal_run(const std::string& version = " v0.40") {
    write_file(folder / "boot", "0\r\n" + version + "\r\n4\r\n3\r\n2026\r\n");
    write_file(folder / "Database" / "map.map", "");
    write_file(folder / "database.dat", "0\r\n");
    fs::remove(folder / "Database" / "empty.txt");
  }

  // Runs teldrum with the words on the script; the transcript's lines are
  // left in `lines`. Answers the exit status.
  int run(const std::vector<std::string>& words, const std::string& script) {
    for (const char* png : {"screen.png", "menu.png"}) fs::remove(folder / png);
    return run_teldrum(words, kDate, script);
  }

  // The transcript's lines reduced to what happened, in order: each box by
  // its caption, programs by name, the snapshots, the topmost changes.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const std::string& l : lines) {
      if (l.rfind("box caption=\"", 0) == 0) {
        out.push_back("box " + l.substr(13, l.find('"', 13) - 13));
      } else if (l.rfind("run ", 0) == 0) {
        out.push_back(l.find("KavroPack.exe") != std::string::npos ? "packer" : "run");
      } else if (l.rfind("snapshot ", 0) == 0) {
        out.push_back(l.substr(0, l.find(' ', 9)));
      } else if (l.rfind("topmost", 0) == 0 || l.rfind("exit", 0) == 0) {
        out.push_back(l);
      }
    }
    return out;
  }
  int clock_ms() const {
    for (const std::string& l : lines)
      if (l.rfind("clock ", 0) == 0) return std::atoi(l.c_str() + 6);
    return -1;
  }
  std::string boot_state() const {
    const std::string b = read_file(folder / "boot");
    return b.substr(0, b.find('\r'));
  }
  // The menu's big black title, "Teldrum", centred near y 50..110.
  int title_pixels(const std::string& png) const {
    host::Surface s(1, 1);
    if (!host::headless::load_png((folder / png).string(), s)) return -1;
    int n = 0;
    for (int y = 50; y < 110; ++y)
      for (int x = 200; x < 440; ++x)
        if (s.get(x, y) == 0) ++n;
    return n;
  }
};

using Events = std::vector<std::string>;

TEST_F(TeldrumRun, FirstRunAsksForTheIndexThenShowsTheMenu) {
  // no "boot" and no index: the run state is written without a word, the
  // index question comes, then the menu; "Έξοδος" runs the shut-down
  EXPECT_EQ(run({}, "answer yes\nwait 100\n" + kRest + "snapshot menu\n" + kCloseClick), 0);
  EXPECT_EQ(events(), (Events{"box No Database Map", "snapshot menu", "packer", "exit 0"}));
  EXPECT_GT(title_pixels("menu.png"), 300);
  EXPECT_EQ(boot_state(), "0");
}

TEST_F(TeldrumRun, AfterAnAbnormalEndTheWarningComesBeforeEverything) {
  write_file(folder / "boot", "1\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
  EXPECT_EQ(run({}, "answer ok\nanswer yes\nwait 100\n" + kRest + "snapshot menu\n" + kCloseClick), 0);
  // the warning has a caption of one blank; backed up today, so no backup
  EXPECT_EQ(events(), (Events{"box  ", "box No Database Map", "snapshot menu", "exit 0"}));
  EXPECT_GT(title_pixels("menu.png"), 300);
}

TEST_F(TeldrumRun, AfterAVersionChangeTheBackupQuestionComesBeforeAnyScreen) {
  earlier_normal_run(" v0.39");
  EXPECT_EQ(run({}, "answer no\nwait 100\n" + kRest + "snapshot menu\n" + kCloseClick), 0);
  const Events e = events();
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e[0].substr(0, 4), "box ");
  EXPECT_NE(lines[0].find("buttons=YES/NO"), std::string::npos) << lines[0];
  EXPECT_EQ(e[1], "snapshot menu");
  EXPECT_EQ(e.back(), "exit 0");
  EXPECT_EQ(read_file(folder / "boot").substr(0, 10), "0\r\n v0.40\r");
}

// A close from outside (the window system's close, Alt+F4) ends the run as
// "Έξοδος" does, from any screen: the due backup, "boot" at 0 (from a box
// the box loop's own test shows it; headless, boxes are answered by the
// script). F12 answered "yes" ends at once: no backup, "boot" at 1.
TEST_F(TeldrumRun, CloseFromOutsideEndsAsTheMenusExitDoes) {
  const std::string persons = "move 320 161\nwait 40\nclick 320 161\nwait 300\n";
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::string script;
    Events events;
    const char* boot;
  } cases[] = {
      {"a close on the menu", {}, "wait 100\n" + kRest + "close\n", {"packer", "exit 0"}, "0"},
      {"Alt+F4 on the menu", {}, "wait 100\n" + kRest + "keydown ALT\nkey F4\nkeyup ALT\nwait 300\n",
       {"packer", "exit 0"}, "0"},
      {"a close on New Persons", {}, "wait 100\n" + persons + "close\n", {"packer", "exit 0"}, "0"},
      {"a close on the coming name days", {"holidays"}, "wait 300\nclose\n",
       {"topmost on", "packer", "exit 0"}, "0"},
      {"F12 answered yes", {}, "wait 100\n" + kRest + "key F12\nwait 100\nanswer yes\nwait 300\n",
       {"box Closing KavroGUI application", "exit 0"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    earlier_normal_run();
    // the last backup is long past: the end backs up
    write_file(folder / "boot", "0\r\n v0.40\r\n1\r\n1\r\n2020\r\n");
    EXPECT_EQ(run(c.words, c.script), 0);
    EXPECT_EQ(events(), c.events);
    EXPECT_EQ(boot_state(), c.boot);
  }
}

// A creation cut off between the new person's file and its index line (a
// kill at the renames) left the file unlisted with the last code given: the
// start after that abnormal end lists it again. Only that file, and only
// after an abnormal end.
TEST_F(TeldrumRun, APersonWhoseCreationWasCutOffIsListedAtTheNextStart) {
  const std::string creation =
      std::string("CODE(31)\r\nNAME(anna)\r\nSURNAME(mpenou)\r\n") + "COUNTRY(Ελλάδα)"_cp + "\r\n";
  std::string thirty;
  for (int i = 1; i <= 30; ++i) thirty += "anna_mpe" + std::to_string(i) + "_" + std::to_string(i) + ".dat\r\n";
  struct Case {
    const char* what;
    const char* boot_state;
    std::string codes, file, contents;
    bool listed;
  } cases[] = {
      {"after an abnormal end", "1", "31\r\n", "anna_mpenou_31.dat", creation, true},
      {"after a normal end", "0", "31\r\n", "anna_mpenou_31.dat", creation, false},
      {"a code before the last one", "1", "32\r\n", "anna_mpenou_31.dat", creation, false},
      {"a record changed after the creation", "1", "31\r\n", "anna_mpenou_31.dat", creation + "PHONE(1)\r\n", false},
      {"a file named otherwise than its record", "1", "31\r\n", "anna_mpenu_31.dat", creation, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    earlier_normal_run();
    write_file(folder / "boot", std::string(c.boot_state) + "\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
    write_file(folder / "Database" / "map.map", thirty);
    write_file(folder / "database.dat", c.codes);
    for (const auto& e : fs::directory_iterator(folder / "Database"))
      if (e.path().filename() != "map.map") fs::remove(e.path());
    write_file(folder / "Database" / c.file, c.contents);
    // After an abnormal end its warning comes first.
    const std::string warning = std::string(c.boot_state) == "1" ? "answer ok\n" : "";
    EXPECT_EQ(run({}, warning + "wait 100\n" + kCloseClick), 0);
    EXPECT_EQ(read_file(folder / "Database" / "map.map"), thirty + (c.listed ? c.file + "\r\n" : ""));
    EXPECT_EQ(read_file(folder / "Database" / c.file), c.contents);
    EXPECT_EQ(read_file(folder / "database.dat"), c.codes);
  }
}

TEST_F(TeldrumRun, CommandWords) {
  earlier_normal_run();
  enum Screen { MENU, HOLIDAYS, EASTER };
  struct Case {
    std::vector<std::string> words;
    int delays;
    Screen screen;
  } cases[] = {
      {{}, 0, MENU},
      {{"delay", "delay"}, 2, MENU},
      {{"delay2"}, 0, MENU},
      {{"xyz", "HOLIDAYS"}, 0, HOLIDAYS},
      {{"holiday"}, 0, MENU},
      {{"DeLaY", "pasxa"}, 1, EASTER},
      {{"pasxa", "holidays"}, 0, EASTER},
  };
  const std::string script = "answer ok\nwait 100\n" + kRest + "snapshot screen\n" + kCloseClick;
  std::string menu;  // the menu's snapshot of the run without words
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& w : c.words) name += w + " ";
    SCOPED_TRACE("words: " + name);
    ASSERT_EQ(run(c.words, script), 0);
    const int clock = clock_ms();
    EXPECT_GE(clock, 10000 * c.delays);
    EXPECT_LT(clock, 10000 * c.delays + 5000);
    const Events e = events();
    switch (c.screen) {
      case MENU:
        EXPECT_EQ(e, (Events{"snapshot screen", "exit 0"}));
        EXPECT_GT(title_pixels("screen.png"), 300);
        if (menu.empty()) menu = read_file(folder / "screen.png");
        EXPECT_TRUE(read_file(folder / "screen.png") == menu) << "the same menu";
        break;
      case HOLIDAYS:
        EXPECT_EQ(e, (Events{"topmost on", "snapshot screen", "topmost off", "exit 0"}));
        EXPECT_TRUE(read_file(folder / "screen.png") != menu) << "not the menu";
        break;
      case EASTER:
        EXPECT_EQ(e, (Events{"box Pasxa", "exit 0"}));
        break;
    }
    // every mode ends through the shut-down: the run state says so
    EXPECT_EQ(boot_state(), "0");
  }
}

TEST_F(TeldrumRun, TheDueShutDownBackupPacksTheLedgerAndThePersons) {
  earlier_normal_run();
  write_file(folder / "boot", "0\r\n v0.40\r\n1\r\n1\r\n2020\r\n");  // long past: due at shut-down
  write_file(folder / "Financial" / "old.dat", "");
  write_file(folder / "Database" / "p_1.dat", "CODE(1)\r\n");
  fs::create_directories(folder / "Art" / "More");  // a folder of the program that is not the user's data
  EXPECT_EQ(run({}, "wait 100\n" + kRest + kCloseClick), 0);
  EXPECT_EQ(events(), (Events{"packer", "exit 0"}));
  const std::string script = read_file(folder / "KavroPack" / "script.txt");
  std::set<std::string> packed;
  std::vector<std::string> packs;
  size_t pos = 0;
  for (size_t end; (end = script.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
    const std::string line = script.substr(pos, end - pos);
    if (line.rfind("adddir(", 0) == 0) packed.insert(line.substr(7, line.size() - 8));
    if (line.rfind("pack(", 0) == 0) packs.push_back(line);
  }
  EXPECT_EQ(packed, (std::set<std::string>{"Financial", "Database", "User"})) << script;
  EXPECT_EQ(packs, (std::vector<std::string>{"pack(bu_td_4_3_2026.kvp)"})) << script;
  // The headless backend only recorded the packer's start: nothing was
  // packed, so the backup is still due and its date stays.
  EXPECT_EQ(read_file(folder / "boot"), "0\r\n v0.40\r\n1\r\n1\r\n2020\r\n");
  EXPECT_FALSE(fs::exists(root / "Backup" / "bu_td_4_3_2026.kvp"));
}

TEST_F(TeldrumRun, TheStartAfterAnAbnormalEndRemovesWhatWritersOfTheEndedRunLeft) {
  // "boot" says that the run did not end normally, or still says that the
  // run before it did: the run was ended while it wrote "boot" at its
  // start, and only the temporary file beside "boot" tells.
  for (const char* state : {"1", "0"}) {
    SCOPED_TRACE(std::string("boot says ") + state);
    earlier_normal_run();
    write_file(folder / "boot", std::string(state) + "\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string ended = std::to_string(static_cast<long>(child));
    const std::vector<fs::path> leftovers = {
        folder / ("boot.tmp" + ended + "_1"), folder / "Database" / ("map.map.tmp" + ended + "_2"),
        folder / "Database" / ("map.map.tmp~" + ended),
        folder / "User" / "default" / "Financial" / ("finance_4_3_2026.dat.tmp" + ended + "_3"),
        root / "Backup" / (".bu_td_4_3_2026.kvp.part" + ended)};
    const std::vector<fs::path> kept = {folder / "Database" / "notes.tmp", root / "Backup" / "bu_td_1_3_2026.kvp",
                                        folder / "User" / "default" / ("notes.tmp" + ended + "_1")};
    for (const fs::path& p : leftovers) write_file(p, "half written");
    for (const fs::path& p : kept) write_file(p, "the user's");
    EXPECT_EQ(run({}, "answer ok\nwait 100\n" + kRest + "close\n"), 0);
    EXPECT_EQ(events(), (Events{"box  ", "exit 0"}));
    for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept) EXPECT_EQ(read_file(p), "the user's") << p;
  }
}

TEST_F(TeldrumRun, AfterANormalEndTheStartLooksForNoLeftoverTemporaries) {
  // A run that ended normally left no temporary of its own writes, so the
  // start does not list the folders below the program folder for them (a
  // name of that shape stays); the program folder's own few names are
  // looked through at every start, and a leftover there of a file other
  // than "boot" goes without a word. The parts that a packer ended on its
  // own left are still cleared.
  earlier_normal_run();
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string ended = std::to_string(static_cast<long>(child));
  const fs::path not_looked_for = folder / "Database" / ("map.map.tmp" + ended + "_2");
  const fs::path top_level = folder / ("database.dat.tmp" + ended + "_1");
  const fs::path part = root / "Backup" / (".bu_td_4_3_2026.kvp.part" + ended);
  write_file(not_looked_for, "half written");
  write_file(top_level, "half written");
  write_file(part, "half written");
  EXPECT_EQ(run({}, "wait 100\n" + kRest + "close\n"), 0);
  EXPECT_EQ(events(), (Events{"exit 0"}));
  EXPECT_TRUE(fs::exists(not_looked_for));
  EXPECT_FALSE(fs::exists(top_level));
  EXPECT_FALSE(fs::exists(part));
}

}  // namespace
