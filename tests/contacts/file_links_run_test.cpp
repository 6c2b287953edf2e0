// The real program on the headless backend with a symbolic link placed at
// the name of a file it writes in its folder, for every such file: a link
// to a file outside the program folder, and one that leads nowhere; at the
// program's own files also a hard link to a file outside on the same disk. After
// the screens that write the file, the file outside is as it was and
// nothing new is outside. The program's own files take the link's place and
// the screen does its job; a user's data file is not written through, the
// user is told as on a full disk, and the link stays as it was.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/cp1253.h"
#include "teldrum_run_fixture.h"

namespace {

using teldrum_run::read_file;
using teldrum_run::write_file;
namespace fs = std::filesystem;

const char* const kDate = "2026-03-04 10:00:00";
const std::string kDayFile = "User/default/Financial/finance_4_3_2026.dat";

std::string click(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 40\nclick " + std::to_string(x) + " " +
         std::to_string(y) + "\nwait 300\n";
}
// The main menu: eight buttons 23 pixels high and 10 apart from y 150.
std::string menu(int button) { return click(320, 161 + 33 * (button - 1)); }
const std::string kMenuExit = menu(8);

// The sessions that write the files.
// The first run: the index question, then the menu left by "Έξοδος", whose
// shut-down writes "boot" and the packer's script (the first backup is due).
const std::string kFirstRun = "answer yes\nwait 300\n" + kMenuExit;
// The same with something at the index's name: no question; where it
// cannot be read, the box that says so.
const std::string kFirstRunIndexThere = "answer ok\nwait 300\n" + kMenuExit;
// A transaction of 42 added in the finance window, which keeps
// "window_ready" while it runs; then back to the menu and out.
const std::string kLedger = "wait 300\n" + menu(4) + "click 140 358\nwait 100\ntype 42\nkey ENTER\nwait 100\n" +
                            click(210, 460) + "answer ok\nwait 300\n" + click(400, 460) + kMenuExit;
// A search that lists every person, the first hit opened (the page is kept
// in "query_interaction" while the person is open), and its "Αποθήκευση".
const std::string kPerson = "wait 300\n" + menu(2) + click(300, 434) + click(19, 54) + "answer ok\n" +
                            click(290, 460) + "wait 200\n";

const std::string kPersonRecord = "CODE(1)\r\nNAME(Nikos)\r\nSURNAME(Papas)\r\nAREA(Volos)\r\nBIRTH(3|3|1970)\r\n";

class FileLinksRun : public teldrum_run::TeldrumRunTest {
 public:
  // for the rows' checks
  using TeldrumRunTest::all;
  using TeldrumRunTest::at;
  using TeldrumRunTest::folder;

  // A run before this one that ended normally, backed up today, with one
  // person in the index.
  void earlier_run() {
    write_file(folder / "boot", "0\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
    write_file(folder / "database.dat", "1\r\n");
    write_file(folder / "Database" / "map.map", "nikos_papas_1.dat\r\n");
    write_file(folder / "Database" / "nikos_papas_1.dat", kPersonRecord);
    fs::create_directories(folder / "User" / "default" / "Financial");
  }
  bool box_with(const std::string& text_utf8) const {
    for (const std::string& l : starting("box "))
      if (l.find(text_utf8) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> outside_names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root / "Outside")) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

struct Row {
  const char* file;  // below the program folder
  bool own;          // the program's own file (else the user's data)
  const std::string* session;
  bool earlier;  // after an earlier run (else the first run)
  // what the file outside holds when the link leads to one
  std::string outside;
  // the screen's job, with the link at the name replaced (own) or kept
  // (data); `to_file` tells which link it was
  std::function<void(FileLinksRun& t, bool to_file)> job;
};

TEST_F(FileLinksRun, NoWriteGoesThroughALinkAtAFilesOwnName) {
  const Row rows[] = {
      {"boot", true, &kFirstRun, false, "0\r\n v0.40\r\n1\r\n1\r\n2020\r\n",
       [](FileLinksRun& t, bool) {
         EXPECT_EQ(read_file(t.folder / "boot").substr(0, 3), "0\r\n");  // the run ended normally
       }},
      {"KavroPack/script.txt", true, &kFirstRun, false, "beginlist()\r\n",
       [](FileLinksRun& t, bool) {
         EXPECT_NE(read_file(t.folder / "KavroPack" / "script.txt").find("pack(bu_td_4_3_2026.kvp)"),
                   std::string::npos);
         EXPECT_GE(t.at("run "), 0) << t.all();  // the packer was started on it
       }},
      {"window_ready", true, &kLedger, true, "the user's\r\n",
       [](FileLinksRun& t, bool) {
         EXPECT_EQ(read_file(t.folder / kDayFile), "transact(,,,,42,1,4,3,2026)\r\n");
         EXPECT_FALSE(fs::exists(fs::symlink_status(t.folder / "window_ready")));  // deleted when left
         EXPECT_FALSE(t.box_with("Αποτυχία")) << t.all();
       }},
      {"query_interaction", true, &kPerson, true, "the user's\r\n",
       [](FileLinksRun& t, bool) {
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.folder / "query_interaction")));
         EXPECT_GT(read_file(t.folder / "query_interaction").size(), 20u);
         EXPECT_FALSE(t.box_with("Η αποθήκευση δεν έγινε")) << t.all();  // the person was opened and saved
       }},
      {"Database/map.map", false, &kFirstRunIndexThere, false, "",
       [](FileLinksRun& t, bool to_file) {
         // a link to a file is the user's index, read as it is; one that
         // leads nowhere is the user's index that cannot be read: told,
         // and never made anew
         EXPECT_EQ(t.box_with("File Error 5"), !to_file) << t.all();
         EXPECT_FALSE(t.box_with("No contacts map")) << t.all();
       }},
      {"database.dat", false, &kFirstRun, false, "7\r\n",
       [](FileLinksRun& t, bool to_file) {
         EXPECT_EQ(t.box_with("Δεν ήταν δυνατή η δημιουργία του database.dat"), !to_file) << t.all();
       }},
      {"User/default/Financial/finance_4_3_2026.dat", false, &kLedger, true, "transact(,,,,5,1,4,3,2026)\r\n",
       [](FileLinksRun& t, bool) { EXPECT_TRUE(t.box_with("Αποτυχία εγγραφής")) << t.all(); }},
      {"Database/nikos_papas_1.dat", false, &kPerson, true, kPersonRecord,
       [](FileLinksRun& t, bool to_file) {
         // the person read through the link is opened; its save is refused
         if (to_file) EXPECT_TRUE(t.box_with("Η αποθήκευση δεν έγινε")) << t.all();
       }},
  };
  enum Kind { kLinkToAFile, kLinkToNowhere, kHardLink };
  for (const Row& row : rows) {
    for (Kind kind : {kLinkToAFile, kLinkToNowhere, kHardLink}) {
      // a hard link at a data file is the user's: the file is the user's
      // under both names
      if (kind == kHardLink && !row.own) continue;
      const bool to_file = kind != kLinkToNowhere;
      SCOPED_TRACE(std::string(row.file) + (kind == kLinkToAFile    ? ", a link to a file outside"
                                            : kind == kLinkToNowhere ? ", a link that leads nowhere"
                                                                     : ", a hard link to a file outside"));
      make_program_folder();
      if (row.earlier) earlier_run();
      const fs::path at = folder / row.file;
      fs::create_directories(at.parent_path());
      fs::remove(at);
      const fs::path target = root / "Outside" / (to_file ? "users_file" : "made_by_nobody");
      fs::create_directories(root / "Outside");
      if (to_file) write_file(target, row.outside);
      if (kind == kHardLink)
        fs::create_hard_link(target, at);
      else
        fs::create_symlink(target, at);

      run_teldrum({}, kDate, *row.session);

      // outside: as it was
      EXPECT_EQ(outside_names(), to_file ? std::vector<std::string>{target.string()} : std::vector<std::string>{});
      if (to_file) EXPECT_EQ(read_file(target), row.outside);
      if (to_file) EXPECT_EQ(fs::hard_link_count(target), 1u);
      if (row.own) {
        EXPECT_FALSE(fs::is_symlink(at));
      } else {
        EXPECT_TRUE(fs::is_symlink(at));
        if (fs::is_symlink(at)) EXPECT_EQ(fs::read_symlink(at), target);
      }
      row.job(*this, to_file);
      fs::remove_all(root);
    }
  }
}

}  // namespace
