// Links at the names that the writers use, inside one test program, where
// the test library stands in for the C library's open: a link at a writer's
// own temporary name, which the writer replaces; and a link put at a file's
// name after the writer looked at the name and before its open, which the
// open refuses, so that nothing outside is ever written.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "backup_fixture.h"
#include "contacts/program_folder.h"
#include "gui/start.h"
#include "pictures/picture_table.h"
#include "platform/files.h"
#include "refusing_files.h"

namespace backup_test {
namespace {

class FileLinks : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    outside = root / "Outside";
    fs::create_directories(outside);
    write_bytes(outside / "users.dat", "the user's\r\n");
  }
  void TearDown() override {
    refusing_files::refuse_nothing();
    ProgramFolderTest::TearDown();
  }
  // The folder outside holds the user's file as it was, and nothing else.
  void outside_as_it_was() const {
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(outside)) there.push_back(e.path().filename().string());
    EXPECT_EQ(there, std::vector<std::string>{"users.dat"});
    EXPECT_EQ(read_bytes(outside / "users.dat"), "the user's\r\n");
    EXPECT_EQ(fs::hard_link_count(outside / "users.dat"), 1u);
  }
  // The names in the program folder.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path outside;
};

const std::string kPid = std::to_string(::getpid());

// The temporary name that the next atomic write of this process to the
// target uses: the one of a first write, with its count one up.
std::string next_atomic_temporary(const std::string& target) {
  EXPECT_TRUE(file_write_atomic(target, "first"));
  const std::string used = refusing_files::last_rename_from();
  const size_t bar = used.rfind('_');
  if (bar == std::string::npos) return "(no temporary name)";
  return used.substr(0, bar + 1) + std::to_string(std::stoul(used.substr(bar + 1)) + 1);
}

enum Kind { kLinkToAFile, kLinkToNowhere, kHardLink, kFifo };
const char* const kKindTitles[] = {"a link to a file outside", "a link that leads nowhere",
                                   "a hard link to a file outside", "a FIFO"};

// A link at the temporary name that a writer makes beside its target: the
// name is the writer's own, so the writer removes what stands there (never
// what it leads to) and writes its file.
TEST_F(FileLinks, ALinkAtAWritersOwnTemporaryNameIsReplaced) {
  struct Writer {
    const char* title;
    std::function<std::string()> temporary;  // the name it will use
    std::function<bool()> write;             // writes "new" to "target.dat"
  };
  const Writer writers[] = {
      {"the atomic write", [] { return next_atomic_temporary((fs::current_path() / "target.dat").string()); },
       [] { return file_write_atomic((fs::current_path() / "target.dat").string(), "new"); }},
      {"the copy", [] { return (fs::current_path() / ("target.dat.tmp~" + kPid)).string(); },
       [] {
         write_bytes(fs::current_path() / "source.dat", "new");
         const bool ok = copy_file("source.dat", "target.dat");
         fs::remove(fs::current_path() / "source.dat");
         return ok;
       }},
  };
  for (const Writer& w : writers) {
    for (Kind kind : {kLinkToAFile, kLinkToNowhere, kHardLink, kFifo}) {
      SCOPED_TRACE(std::string(w.title) + ", " + kKindTitles[kind]);
      write_bytes(outside / "users.dat", "the user's\r\n");
      write_bytes(folder / "target.dat", "old");
      const std::string temp = w.temporary();
      switch (kind) {
        case kLinkToAFile: fs::create_symlink(outside / "users.dat", temp); break;
        case kLinkToNowhere: fs::create_symlink(outside / "made_by_nobody", temp); break;
        case kHardLink: fs::create_hard_link(outside / "users.dat", temp); break;
        case kFifo: ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0); break;
      }
      EXPECT_TRUE(w.write());
      EXPECT_EQ(read_bytes(folder / "target.dat"), "new");
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "target.dat")));
      EXPECT_EQ(names(), std::vector<std::string>{"target.dat"}) << "the temporary name is gone";
      outside_as_it_was();
      std::error_code ec;
      fs::remove(temp, ec);
    }
  }
}

// The logs and statistics that the program appends to, with a hard link at
// the name to a file outside on the same disk: the log is made anew at its
// name, and the file outside, until then the same file, is not written.
TEST_F(FileLinks, ALogNeverWritesAnotherNameOfItsFile) {
  struct Log {
    const char* file;
    std::function<void()> write;
    const char* holds;  // a piece of what was written
  };
  const Log logs[] = {
      {"log", [] { write_log_line("one line"); }, "one line"},
      {"KavroGUI_stats.dat", [] { write_session_log(); }, "KavroGUI SESSION START"},
      {"rux_stats.dat", [] { write_stats_log("a reason"); }, "a reason"},
  };
  for (const Log& l : logs) {
    SCOPED_TRACE(l.file);
    write_bytes(outside / "users.dat", "the user's\r\n");
    fs::create_hard_link(outside / "users.dat", folder / l.file);
    l.write();
    EXPECT_NE(read_bytes(folder / l.file).find(l.holds), std::string::npos);
    EXPECT_EQ(fs::hard_link_count(folder / l.file), 1u);
    outside_as_it_was();
    fs::remove(folder / l.file);
  }
}

// Between the writer's look at the name and its open, a link to a file
// outside is put at the name in place of the file that stood there (or
// where nothing stood, at a temporary name): the open refuses it, the write
// fails and nothing outside changes, whether the file is the user's or the
// program's own. For the program's own files a hard link put there is
// refused too, so no other name of a file is ever written.
TEST_F(FileLinks, ALinkPutAtTheNameBetweenTheLookAndTheOpenIsNeverWrittenThrough) {
  struct Writer {
    const char* title;
    bool own;             // a writer of the program's own files
    std::string piece;    // of the name it opens
    std::function<bool()> write;
  };
  auto handle = [](FileHandle (*open)(std::string_view, LinkAtName), LinkAtName link) {
    return [open, link] {
      FileHandle f = open("state.dat", link);
      const bool wrote = f != nullptr && file_write(f, "new");
      return file_close(f) && wrote;
    };
  };
  auto stream = [](const char* mode, LinkAtName link) {
    return [mode, link] {
      std::FILE* f = file_open_stream("state.dat", mode, link);
      if (!f) return false;
      const bool wrote = std::fputs("new", f) >= 0;
      return std::fclose(f) == 0 && wrote;
    };
  };
  const Writer writers[] = {
      {"file_open_write, a data file", false, "state.dat", handle(file_open_write, LinkAtName::refuse)},
      {"file_open_write, an own file", true, "state.dat", handle(file_open_write, LinkAtName::replace)},
      {"file_open_append, a data file", false, "state.dat", handle(file_open_append, LinkAtName::refuse)},
      {"file_open_append, an own file", true, "state.dat", handle(file_open_append, LinkAtName::replace)},
      {"stream wb, an own file", true, "state.dat", stream("wb", LinkAtName::replace)},
      {"stream ab, a data file", false, "state.dat", stream("ab", LinkAtName::refuse)},
      {"the atomic write's temporary", true, "state.dat.tmp" + kPid + "_",
       [] { return file_write_atomic("state.dat", "new"); }},
      {"the copy's temporary", true, "state.dat.tmp~" + kPid,
       [] {
         write_bytes(fs::current_path() / "source.dat", "new");
         const bool ok = copy_file("source.dat", "state.dat");
         fs::remove(fs::current_path() / "source.dat");
         return ok;
       }},
  };
  for (const Writer& w : writers) {
    for (bool hard : {false, true}) {
      if (hard && !w.own) continue;  // a data file's other names are the user's
      SCOPED_TRACE(std::string(w.title) + (hard ? ", a hard link" : ", a symbolic link"));
      write_bytes(outside / "users.dat", "the user's\r\n");
      write_bytes(folder / "state.dat", "old");
      refusing_files::put_link_at_open(w.piece, (outside / "users.dat").string(), hard);
      EXPECT_FALSE(w.write());
      refusing_files::refuse_nothing();
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path(), ec);
      outside_as_it_was();
    }
  }
}

}  // namespace
}  // namespace backup_test
