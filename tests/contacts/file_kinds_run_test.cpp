// The real programs on the headless backend with something that is not a
// file at the name of a file they read or write: a FIFO with nobody at its
// other end, a link to the endless device /dev/zero, a folder. Each run ends
// by itself (a run that hangs at an open or reads without end is ended by
// the fixture's alarm, and fails), and goes on as it does for a missing file;
// where the program writes a data file there, as it does for a folder at the
// name (the write fails as on a full disk and the user is told).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "teldrum_run_fixture.h"

namespace {

using teldrum_run::read_file;
using teldrum_run::write_file;
namespace fs = std::filesystem;

const char* const kDate = "2026-03-04 10:00:00";

std::string click(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 40\nclick " + std::to_string(x) + " " +
         std::to_string(y) + "\nwait 300\n";
}
std::string menu(int button) { return click(320, 161 + 33 * (button - 1)); }

// The first run: the index question, then out by the menu's "Έξοδος".
const std::string kFirstRun = "answer yes\nwait 300\n" + menu(8);
// The same where something that cannot be read stands at the index's name:
// no question, the box of a file that cannot be read.
const std::string kFirstRunIndexUnreadable = "answer ok\nwait 300\n" + menu(8);
// The same where the codes file cannot be made.
const std::string kFirstRunNoCodes = "answer yes\nanswer ok\nwait 300\n" + menu(8);
// After an earlier run: the finance window and the calendar, which keep
// "window_ready" while they run; the script's end closes the window.
const std::string kFinance = "wait 300\n" + menu(4) + "wait 300\n";
const std::string kCalendar = "wait 300\n" + menu(3) + "wait 300\n";
// The control center shows its screen; the script's end closes it.
const std::string kCenter = "wait 500\n";

enum Kind { kMissing, kFifo, kEndlessDevice, kFolder };
const char* const kKindTitles[] = {"nothing", "a FIFO", "a link to /dev/zero", "a folder"};

struct Row {
  const char* file;  // below the program folder
  const std::string* session;
  bool earlier;  // after an earlier run
  bool center;   // guicenter, not teldrum
  // What the program writes at the name: nothing, a file of its own (which
  // takes the place of a FIFO or a link, but not of a folder, which the
  // program tells as today), or a data file (which the program does not
  // write there and tells as for a folder at the name).
  enum Writes { kReadOnly, kOwnFile, kDataFile } writes;
};

class FileKindsRun : public teldrum_run::TeldrumRunTest {
 protected:
  void check(const std::vector<Row>& rows);
  // A run before this one that ended normally, backed up today.
  void earlier_run() {
    write_file(folder / "boot", "0\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
    write_file(folder / "database.dat", "0\r\n");
    write_file(folder / "Database" / "map.map", "");
    fs::create_directories(folder / "User" / "default" / "Financial");
  }
  // Starts the program on the script with its memory bounded.
  pid_t start(const std::string& program, const std::string& script) const {
    return start_program(program, {}, kDate, script, rlim_t(2) << 30);
  }
  // What a run showed the user: its boxes, and whether a run of the packer
  // was asked for.
  std::string what_was_shown(int status) const {
    std::string out = "exit " + std::to_string(status) + "\n";
    // Each run has a program folder of its own: a box that names a file
    // names it below "<folder>".
    for (std::string l : starting("box ")) {
      for (size_t at; (at = l.find(folder.string())) != std::string::npos;)
        l.replace(at, folder.string().size(), "<folder>");
      out += l + "\n";
    }
    if (at("run ") >= 0) out += "a program was started\n";
    return out;
  }
};

// Read at the start of both programs.
TEST_F(FileKindsRun, AFileThatIsReadAtTheStart) {
  check({
      {"boot", &kFirstRun, false, false, Row::kOwnFile},
      {"enviroment.nfo", &kFirstRun, false, false, Row::kReadOnly},
      {"Resources/skin1/colours.dat", &kFirstRun, false, false, Row::kReadOnly},
      {"Resources/skin1/metrics.dat", &kFirstRun, false, false, Row::kReadOnly},
      {"Resources/skin1/wndup.rux", &kFirstRun, false, false, Row::kReadOnly},
      {"Art/balloons.rux", &kFirstRun, false, false, Row::kReadOnly},
      {"namedays.dat", &kFirstRun, false, false, Row::kReadOnly},
      {"custom_db.dat", &kFirstRun, false, false, Row::kReadOnly},
      // the picture of the backup made at the first run's shut-down
      {"Art/wait.jpg", &kFirstRun, false, false, Row::kReadOnly},
  });
}

TEST_F(FileKindsRun, AFileThatIsReadAtTheControlCentersStart) {
  check({
      {"enviroment.nfo", &kCenter, false, true, Row::kReadOnly},
      {"Resources/skin1/colours.dat", &kCenter, false, true, Row::kReadOnly},
      {"Resources/skin1/metrics.dat", &kCenter, false, true, Row::kReadOnly},
      {"Resources/skin1/wndup.rux", &kCenter, false, true, Row::kReadOnly},
  });
}

TEST_F(FileKindsRun, AFileThatIsReadAndWritten) {
  check({
      // data files the first run reads and makes
      {"Database/map.map", &kFirstRunIndexUnreadable, false, false, Row::kDataFile},
      {"database.dat", &kFirstRunNoCodes, false, false, Row::kDataFile},
      // the screens that keep "window_ready"
      {"window_ready", &kFinance, true, false, Row::kOwnFile},
      {"window_ready", &kCalendar, true, false, Row::kOwnFile},
  });
}

// Each row's four runs: nothing, a FIFO, a link to /dev/zero and a folder at
// the name.
void FileKindsRun::check(const std::vector<Row>& rows) {
  const Kind kinds[] = {kMissing, kFifo, kEndlessDevice, kFolder};  // in the order of runs
  for (const Row& row : rows) {
    auto title = [&row](Kind kind) {
      return std::string(row.center ? "guicenter, " : "teldrum, ") + row.file + ", " +
             (row.session == &kFinance ? "finance, " : row.session == &kCalendar ? "calendar, " : "") +
             kKindTitles[kind];
    };
    // The four runs of a row at once, each in a program folder of its own.
    struct Run {
      fs::path root, folder;
      pid_t pid;
    };
    std::vector<Run> runs;
    for (Kind kind : kinds) {
      make_program_folder();
      if (row.earlier) earlier_run();
      const fs::path at = folder / row.file;
      fs::create_directories(at.parent_path());
      fs::remove(at);
      switch (kind) {
        case kMissing: break;
        case kFifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
        case kEndlessDevice: fs::create_symlink("/dev/zero", at); break;
        case kFolder: fs::create_directory(at); break;
      }
      runs.push_back({root, folder, start(row.center ? "guicenter" : "teldrum", *row.session)});
    }
    std::string shown[4], transcripts[4];
    for (Kind kind : kinds) {
      root = runs[kind].root;
      folder = runs[kind].folder;
      const int status = finish_program(runs[kind].pid);
      SCOPED_TRACE(title(kind));
      EXPECT_NE(status, -1) << "the run did not end by itself\n" << all();
      shown[kind] = what_was_shown(status);
      transcripts[kind] = all();
      fs::remove_all(root);
    }
    root.clear();
    // Each goes on as for a missing file; where the program writes a data
    // file at the name, as for a folder there. A folder at the name of a
    // file of its own is told as today: that run only has to end.
    const Kind reference = row.writes == Row::kDataFile ? kFolder : kMissing;
    for (Kind kind : kinds) {
      if (kind == reference || (row.writes == Row::kDataFile && kind == kMissing) ||
          (row.writes == Row::kOwnFile && kind == kFolder))
        continue;
      SCOPED_TRACE(title(kind));
      EXPECT_EQ(shown[kind], shown[reference]) << transcripts[kind];
    }
  }
}

}  // namespace
