// The real teldrum binary works in the folder it was started in, byte for
// byte, whatever that folder's path holds: a letter that code page 1253
// lacks, beside a folder whose path differs only in such a letter, or a
// backslash, beside or without the folder that the backslash read as a
// separator would name. A whole session (the index made on the first run,
// a person created and saved, the shut-down with its backup by the real
// packer) touches only its own folder and its own backup folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "teldrum_run_fixture.h"

namespace {

using teldrum_run::read_file;
namespace fs = std::filesystem;

const char* const kDate = "2026-03-04 10:00:00";

// A first run: the index question, then from the menu "Νέα Επαφή", the name
// and surname typed into the form, "Δημιουργία"; the Open Person window of
// the new person: "Αποθήκευση", "Έξοδος"; the menu's "Έξοδος" backs up.
// Places as a snapshot of each screen shows them.
const std::string kSession =
    "answer yes\nwait 100\n"
    "move 320 161\nwait 40\nclick 320 161\nwait 200\n"
    "click 320 188\nwait 100\ntype n;ikow\nkey ENTER\nwait 100\n"
    "click 320 226\nwait 100\ntype pap;aw\nkey ENTER\nwait 100\n"
    "click 250 310\nwait 300\n"
    "click 288 461\nwait 200\n"
    "click 603 461\nwait 200\n"
    "move 320 390\nwait 40\nclick 320 390\nwait 300\n";

// Every file below the folder with its bytes, by its path below the folder.
std::map<std::string, std::string> tree(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) out[fs::relative(it->path(), folder).string()] = read_file(it->path());
  return out;
}

class StartFolder : public teldrum_run::TeldrumRunTest {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/teldrum_start_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    environment = {{"TELDRUM_RUN_REAL", "1"}};
  }

  // A program folder as run.sh installs it at the path below the root.
  fs::path install(const std::string& below_root) {
    const fs::path f = root / below_root;
    fs::create_directories(f / "KavroPack");
    fs::copy(fs::path(TELDRUM_SOURCE_DIR) / "data", f, fs::copy_options::recursive);
    fs::copy_file(fs::path(TELDRUM_BINARY_DIR) / "packer", f / "KavroPack" / "KavroPack.exe");
    return f;
  }

  // The session in the folder; what it must have left there.
  void expect_session_in(const fs::path& program_folder) {
    folder = program_folder;
    ASSERT_EQ(run_teldrum({}, kDate, kSession), 0) << all();
    EXPECT_EQ(read_file(folder / "boot").substr(0, 3), "0\r\n") << all();
    EXPECT_EQ(read_file(folder / "Database" / "map.map"), "nikos_papas_1.dat\r\n");
    EXPECT_EQ(read_file(folder / "database.dat"), "1\r\n");
    const std::string person = read_file(folder / "Database" / "nikos_papas_1.dat");
    EXPECT_EQ(person.substr(0, 9), "CODE(1)\r\n") << person;
    EXPECT_TRUE(fs::exists(folder.parent_path() / "Backup" / "bu_td_4_3_2026.kvp")) << all();
    fs::remove(folder / "script.in");
    fs::remove(folder / "transcript.txt");
  }
};

TEST_F(StartFolder, EachRunTouchesOnlyItsOwnFolder) {
  struct Case {
    const char* title;
    std::string mine;
    std::string beside;  // empty: none
  } cases[] = {
      {"a letter outside the code page", "pé/Teldrum", "pü/Teldrum"},
      {"a backslash", "bs\\x/Teldrum", "bs/x/Teldrum"},
      {"a backslash, alone", "only\\one/Teldrum", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const fs::path mine = install(c.mine);
    const fs::path beside = c.beside.empty() ? fs::path() : install(c.beside);
    const auto beside_before = tree(beside.empty() ? fs::path() : beside.parent_path());

    expect_session_in(mine);
    if (beside.empty()) continue;
    EXPECT_TRUE(tree(beside.parent_path()) == beside_before) << "the folder beside was changed";

    // and the other way round
    const auto mine_before = tree(mine.parent_path());
    expect_session_in(beside);
    EXPECT_TRUE(tree(mine.parent_path()) == mine_before) << "the first folder was changed";
  }
}

}  // namespace
