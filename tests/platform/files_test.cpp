// The platform's file module: opening, lines with CR LF or LF alone, whole
// files, the atomic rewrite (also when the write is cut short), renaming,
// removing, names found without regard to case, and folders never taken
// for files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/cp1253.h"
#include "host/files.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/temporary_names.h"
#include "tests/platform/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/files_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A name of the system for a path below the test's folder.
  std::string name(const std::string& relative) const { return root_ + "/" + relative; }
  void put(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(fs::path(name(relative)).parent_path());
    std::ofstream(name(relative), std::ios::binary) << bytes;
  }
  std::string get(const std::string& relative) const {
    std::ifstream in(name(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root_)) out.push_back(e.path().filename().string());
    return out;
  }
  std::vector<std::string> lines_of(const std::string& relative) const {
    std::vector<std::string> out;
    FileHandle f = file_open_read(name(relative));
    if (!f) return {"(not opened)"};
    std::string line;
    while (file_read_line(f, line)) out.push_back(line);
    EXPECT_TRUE(file_at_end(f));
    EXPECT_FALSE(file_read_line(f, line));  // stays at the end
    EXPECT_EQ(line, "");
    file_close(f);
    return out;
  }
  std::string root_;
};

struct LineCase {
  const char* title;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(Files, LinesEndInCrLfLfAloneOrCrAlone) {
  const std::string long_line(1500, 'x');
  const std::string at_buffer(511, 'y');
  const std::string greek = std::string("Κώστας"_cp) + std::string("\0x", 2);
  const LineCase cases[] = {
      {"CR LF lines", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF-alone lines", "one\ntwo\n", {"one", "two"}},
      {"both kinds in one file", "one\r\ntwo\nthree\r\n", {"one", "two", "three"}},
      {"a last line without a line end", "one\r\ntwo", {"one", "two"}},
      {"a single line without a line end", "alone", {"alone"}},
      {"an empty file", "", {}},
      {"one empty line", "\r\n", {""}},
      {"empty lines between", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
      {"CR-alone lines", "one\rtwo\r", {"one", "two"}},
      {"a CR alone ends a line", "a\rb\r\nc\r", {"a", "b", "c"}},
      {"the three kinds mixed", "one\rtwo\nthree\r\nfour", {"one", "two", "three", "four"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF is two line ends", "a\r\r\nb", {"a", "", "b"}},
      {"empty CR-alone lines", "\r\r", {"", ""}},
      {"a line longer than the reader's buffer", long_line + "\r\nend", {long_line, "end"}},
      {"CR LF across the reader's buffer", at_buffer + "\r\n" + at_buffer + "z\r\n", {at_buffer, at_buffer + "z"}},
      {"CR alone across the reader's buffer", at_buffer + "\r" + at_buffer + "z\r", {at_buffer, at_buffer + "z"}},
      {"Greek bytes and a zero byte", greek + "\r\n", {greek}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    put("lines.dat", c.bytes);
    EXPECT_EQ(lines_of("lines.dat"), c.lines);
    // The same lines from the text in memory.
    const std::vector<std::string_view> split = split_text_lines(c.bytes);
    EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()), c.lines);
  }
}

struct BoundCase {
  const char* title;
  std::string bytes;
  std::vector<std::string> lines;
  bool overlong;
};

// A line or a file past the reader's bounds ends the read there, as the end
// of a file cut off there would, and is told apart from a whole file.
TEST_F(Files, ALineOrAFilePastTheBoundsEndsTheRead) {
  const TextBounds bounds{4, 20};
  const BoundCase cases[] = {
      {"a line as long as the bound", "abcd\r\nx", {"abcd", "x"}, false},
      {"a line past the bound", "ab\r\nabcde\r\nz\r\n", {"ab"}, true},
      {"a last line past the bound", "ab\nabcde", {"ab"}, true},
      {"a file as large as the bound", "abc\r\nabc\r\nabc\r\nabc\r\n", {"abc", "abc", "abc", "abc"}, false},
      {"a file past the bound by a line end", "abc\r\nabc\r\nabc\r\nabcd\r\n", {"abc", "abc", "abc"}, true},
      {"a file past the bound by its last line", "abc\r\nabc\r\nabc\r\nabc\r\nx", {"abc", "abc", "abc", "abc"}, true},
      {"CR-alone lines past the bound", std::string(21, '\r'), std::vector<std::string>(20, ""), true},
      {"LF CR-alone and CR LF lines", "a\rb\nc\r\nd\r\n", {"a", "b", "c", "d"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    put("bounded.dat", c.bytes);
    FileHandle f = file_open_read(name("bounded.dat"), bounds);
    ASSERT_NE(f, nullptr);
    std::vector<std::string> got;
    std::string line;
    while (file_read_line(f, line)) got.push_back(line);
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(line, "");
    EXPECT_EQ(file_overlong(f), c.overlong);
    EXPECT_TRUE(file_at_end(f));
    EXPECT_FALSE(file_read_line(f, line));  // the read stays ended
    file_close(f);
  }
  EXPECT_FALSE(file_overlong(nullptr));
}

// A file far larger than any of the system's: a gigabyte of zero bytes (a
// sparse file, so nothing is written), and 80 MiB of lines just shorter than
// the line bound. Both reads end at the default bounds without taking the
// whole file into memory.
TEST_F(Files, HugeFilesEndTheReadAtTheDefaultBounds) {
  {
    std::ofstream(name("zeros.dat"), std::ios::binary);
    ASSERT_EQ(::truncate(name("zeros.dat").c_str(), off_t(1) << 30), 0);
    FileHandle f = file_open_read(name("zeros.dat"));
    ASSERT_NE(f, nullptr);
    std::string line;
    EXPECT_FALSE(file_read_line(f, line));
    EXPECT_TRUE(file_overlong(f));
    EXPECT_EQ(line.capacity() <= 2 * TEXT_LINE_BYTES, true);
    file_close(f);
  }
  {
    const off_t step = off_t(TEXT_LINE_BYTES) - 16;
    const off_t size = off_t(80) << 20;
    {
      std::ofstream out(name("lines.dat"), std::ios::binary);
      for (off_t at = step; at < size; at += step + 1) {
        out.seekp(at);
        out.put('\n');
      }
    }
    FileHandle f = file_open_read(name("lines.dat"));
    ASSERT_NE(f, nullptr);
    std::string line;
    std::int64_t lines = 0;
    while (file_read_line(f, line)) ++lines;
    EXPECT_TRUE(file_overlong(f));
    EXPECT_EQ(lines, TEXT_BOUNDS.file_bytes / (step + 1));
    file_close(f);
  }
}

TEST_F(Files, AWholeFileIsReadUpToItsBound) {
  put("whole.dat", "12345678");
  std::string out = "left over";
  EXPECT_EQ(file_read_whole(name("whole.dat"), out, 8), WholeFile::read);
  EXPECT_EQ(out, "12345678");
  EXPECT_EQ(file_read_whole(name("whole.dat"), out, 7), WholeFile::overlong);
  EXPECT_EQ(out, "");
  EXPECT_FALSE(file_read_all(name("whole.dat"), out, 7));
  EXPECT_EQ(file_read_whole(name("missing.dat"), out, 8), WholeFile::unreadable);
  std::ofstream(name("zeros.dat"), std::ios::binary);
  ASSERT_EQ(::truncate(name("zeros.dat").c_str(), off_t(1) << 30), 0);
  EXPECT_EQ(file_read_whole(name("zeros.dat"), out, std::int64_t(1) << 20), WholeFile::overlong);
  EXPECT_EQ(out, "");
}

TEST_F(Files, WrittenLinesEndInCrLfAndAppendingAdds) {
  FileHandle f = file_open_write(name("out.dat"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(file_write_line(f, "Ονομα"_cp));
  EXPECT_TRUE(file_write(f, "raw"));
  EXPECT_TRUE(file_close(f));
  EXPECT_EQ(get("out.dat"), std::string("Ονομα"_cp) + "\r\nraw");

  f = file_open_append(name("out.dat"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(file_write_line(f, ""));
  EXPECT_TRUE(file_close(f));
  EXPECT_EQ(get("out.dat"), std::string("Ονομα"_cp) + "\r\nraw\r\n");

  // appending creates a missing file; writing empties an existing one
  f = file_open_append(name("new.dat"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(file_write(f, "x"));
  EXPECT_TRUE(file_close(f));
  EXPECT_EQ(get("new.dat"), "x");
  f = file_open_write(name("out.dat"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(file_close(f));
  EXPECT_EQ(get("out.dat"), "");
  EXPECT_EQ(file_byte_size(name("new.dat")), 1);
}

TEST_F(Files, AMissingFileIsToldAndNothingIsCreated) {
  const std::string missing = name("missing.dat");
  EXPECT_EQ(file_open_read(missing), nullptr);
  std::string out = "stale";
  EXPECT_FALSE(file_read_all(missing, out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(file_is_file(missing));
  EXPECT_FALSE(file_is_folder(missing));
  EXPECT_EQ(file_byte_size(missing), -1);
  EXPECT_FALSE(file_remove(missing));
  EXPECT_FALSE(file_rename_over(missing, name("other.dat")));
  // a file in a folder that does not exist cannot be made
  EXPECT_EQ(file_open_write(name("no_folder/x.dat")), nullptr);
  EXPECT_FALSE(file_write_atomic(name("no_folder/x.dat"), "x"));
  EXPECT_TRUE(entries().empty());
}

TEST_F(Files, AFolderIsNeverTakenForAFile) {
  fs::create_directories(name("Database/inner"));
  const std::string folder = name("Database");
  EXPECT_TRUE(file_is_folder(folder));
  EXPECT_FALSE(file_is_file(folder));
  EXPECT_EQ(file_open_read(folder), nullptr);
  EXPECT_EQ(file_open_write(folder), nullptr);
  EXPECT_EQ(file_open_append(folder), nullptr);
  std::string out = "stale";
  EXPECT_FALSE(file_read_all(folder, out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(file_byte_size(folder), -1);
  EXPECT_FALSE(file_remove(folder));
  EXPECT_FALSE(file_write_atomic(folder, "x"));
  put("file.dat", "keep");
  EXPECT_FALSE(file_rename_over(name("file.dat"), folder));
  EXPECT_EQ(get("file.dat"), "keep");
  EXPECT_TRUE(fs::is_directory(name("Database/inner")));
  // a folder found without regard to case is a folder too
  EXPECT_EQ(file_open_read(name("DATABASE")), nullptr);
  EXPECT_TRUE(file_is_folder(name("database")));
}

TEST_F(Files, ANameThatExistsOnlyInAnotherCaseIsFound) {
  put("Database/Papas_12.dat", "NAME(Papas)\r\n");
  put(std::string("User/") + "Κώστας" + ".dat", "greek\r\n");  // on disk in UTF-8
  const std::string asked = name("DATABASE\\papas_12.DAT");
  EXPECT_TRUE(file_is_file(asked));
  EXPECT_EQ(file_actual_name(asked), name("Database/Papas_12.dat"));
  EXPECT_EQ(lines_of("DATABASE/papas_12.DAT"), (std::vector<std::string>{"NAME(Papas)"}));
  std::string all;
  EXPECT_TRUE(file_read_all(asked, all));
  EXPECT_EQ(all, "NAME(Papas)\r\n");
  EXPECT_EQ(file_byte_size(asked), 13);

  // Greek small letters match their capitals, the final sigma too; the
  // name is code page 1253, the disk's UTF-8
  const std::string greek = name("user\\"_cp) + "ΚώΣΤΑΣ.DAT"_cp;
  EXPECT_TRUE(file_is_file(greek));
  EXPECT_EQ(file_actual_name(greek), name("User/"_cp) + "Κώστας.dat"_cp);
  EXPECT_EQ(lines_of("USER/ΚώΣΤΑΣ.DAT"_cp), (std::vector<std::string>{"greek"}));

  // writing through the other case rewrites the file that is there
  FileHandle f = file_open_append(asked);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(file_write_line(f, "more"));
  EXPECT_TRUE(file_close(f));
  EXPECT_TRUE(file_write_atomic(name("database/PAPAS_12.dat"), "atomic\r\n"));
  EXPECT_EQ(get("Database/Papas_12.dat"), "atomic\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(name("Database")), fs::directory_iterator()), 1);

  // renaming over a name in another case replaces that file
  put("new.dat", "new");
  EXPECT_TRUE(file_rename_over(name("NEW.DAT"), asked));
  EXPECT_EQ(get("Database/Papas_12.dat"), "new");
  EXPECT_FALSE(file_is_file(name("new.dat")));
  EXPECT_EQ(std::distance(fs::directory_iterator(name("Database")), fs::directory_iterator()), 1);

  // removing through the other case
  EXPECT_TRUE(file_remove(asked));
  EXPECT_FALSE(fs::exists(name("Database/Papas_12.dat")));
  EXPECT_FALSE(file_remove(asked));
  // nothing matches: the name as it was asked
  EXPECT_EQ(file_actual_name(name("Nowhere/x.dat")), name("Nowhere/x.dat"));
}

TEST_F(Files, ANameAsSpelledTellsApartFilesThatDifferOnlyInCase) {
  put("Database/alpha_one_1.dat", "small");
  put("Database/ALPHA_ONE_1.dat", "capital");
  put("Database/Papas_12.dat", "one");
  put(std::string("Database/") + "Κώστας_3.dat", "greek");  // on disk in UTF-8
  fs::create_directories(name("Database/folder_4.dat"));
  struct Case {
    std::string asked;
    bool spelled;  // file_is_file_as_spelled
  };
  const std::vector<Case> cases = {
      {"Database\\alpha_one_1.dat", true},
      {"Database\\ALPHA_ONE_1.dat", true},
      {"Database\\Alpha_One_1.dat", false},  // found by file_is_file, not as spelled
      {"Database\\Papas_12.dat", true},
      {"Database\\papas_12.dat", false},
      {"DATABASE\\Papas_12.dat", true},  // the folders are found without regard to case
      {"database/Papas_12.dat", true},
      {std::string("Database\\") + "Κώστας_3.dat"_cp, true},
      {std::string("Database\\") + "ΚΏΣΤΑΣ_3.dat"_cp, false},
      {"Database\\folder_4.dat", false},  // a folder is no file
      {"Database\\missing.dat", false},
      {"Nowhere\\Papas_12.dat", false},
      {"Database\\", false},
      {"Database\\..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(file_is_file_as_spelled(name(c.asked)), c.spelled) << c.asked;
  EXPECT_TRUE(file_is_file(name("Database\\Alpha_One_1.dat")));
  EXPECT_TRUE(file_is_file(name("Database\\papas_12.dat")));
}

// The names of a folder are kept between lookups; every change made after a
// lookup, by this program or by another right after it, is seen by the next
// one: a file made, renamed, removed, made again in another case.
TEST_F(Files, ALookupSeesEveryChangeMadeAfterTheLastOne) {
  fs::create_directories(name("Database"));
  const std::string asked = name("DATABASE\\PAPAS_1.DAT");
  const std::string other = name("DATABASE\\NIKOS_2.DAT");
  struct Step {
    const char* title;
    std::function<void()> change;
    const char* found;  // below the test's folder; empty: none
    const char* other_found;
  };
  auto outside = [this](const std::string& relative) { return [this, relative] { put(relative, "x"); }; };
  const Step steps[] = {
      {"nothing there yet", [] {}, "", ""},
      {"made by the program", [&] { file_close(file_open_write(name("Database\\papas_1.dat"))); },
       "Database/papas_1.dat", ""},
      {"renamed by the program", [&] { EXPECT_TRUE(file_rename_over(asked, name("Database\\nikos_2.dat"))); }, "",
       "Database/nikos_2.dat"},
      {"removed by the program", [&] { EXPECT_TRUE(file_remove(other)); }, "", ""},
      {"made atomically by the program", [&] { EXPECT_TRUE(file_write_atomic(name("Database\\Papas_1.dat"), "x")); },
       "Database/Papas_1.dat", ""},
      {"renamed by another program", [&] { fs::rename(name("Database/Papas_1.dat"), name("Database/Nikos_2.dat")); },
       "", "Database/Nikos_2.dat"},
      {"removed by another program", [&] { fs::remove(name("Database/Nikos_2.dat")); }, "", ""},
      {"made by another program", outside("Database/pApAs_1.dat"), "Database/pApAs_1.dat", ""},
      {"made again in another case", [&] {
         fs::remove(name("Database/pApAs_1.dat"));
         put("Database/PAPAS_1.dat", "x");
       }, "Database/PAPAS_1.dat", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.title);
    s.change();
    const std::string want = *s.found ? name(s.found) : name("Database/PAPAS_1.DAT");
    EXPECT_EQ(file_actual_name(asked), want);
    EXPECT_EQ(file_is_file(asked), *s.found != 0);
    EXPECT_EQ(file_actual_name(other), *s.other_found ? name(s.other_found) : name("Database/NIKOS_2.DAT"));
  }

  // Another program making files in the moments right after each lookup,
  // within one step of the folder's time stamps: each is found at once.
  for (int i = 0; i < 200; ++i) {
    const std::string n = "Database\\F" + std::to_string(i) + ".DAT";
    ASSERT_FALSE(file_is_file(name(n))) << i;
    put("Database/f" + std::to_string(i) + ".dat", "x");
    ASSERT_TRUE(file_is_file(name(n))) << i;
  }
}

// Opening each of 2 000 files by a name in another case reads their folder
// once, not once a file: the names are kept while the folder is unchanged.
// The lookup trusts a listing only once the folder's last change is older
// than a time-stamp step, so the files are made a moment before.
TEST_F(Files, NamesInAnotherCaseReadTheirFolderOnce) {
  const int n = 2000;
  fs::create_directories(name("Database"));
  for (int i = 0; i < n; ++i) put("Database/p" + std::to_string(i) + ".dat", "x");
  struct stat st {};
  ASSERT_EQ(::stat(name("Database").c_str(), &st), 0);
  // Whole-second time stamps are trusted after two seconds, finer ones at once.
  ::usleep(st.st_mtim.tv_nsec == 0 ? 2200 * 1000 : 300 * 1000);
  const long before = host::folder_listings_read();
  int opened = 0;
  for (int i = 0; i < n; ++i) {
    std::string all;
    opened += file_read_all(name("DATABASE\\P" + std::to_string(i) + ".DAT"), all);
  }
  EXPECT_EQ(opened, n);
  // The folder "DATABASE" is found in its parent, the files in it.
  EXPECT_LE(host::folder_listings_read() - before, 2);
}

// The program's own changes to a folder keep the names it read there,
// brought up to each change, so a folder of many files is not read again
// after each: every change is seen by the next lookup all the same, and
// of two names that differ only in case the other is found once one goes.
TEST_F(Files, TheProgramsOwnChangesKeepTheNamesOfTheirFolder) {
  fs::create_directories(name("Database"));
  for (int i = 0; i < 100; ++i) put("Database/p" + std::to_string(i) + ".dat", "x");
  put("Database/twin.dat", "one");
  put("Database/TWIN.dat", "two");
  struct stat st {};
  ASSERT_EQ(::stat(name("Database").c_str(), &st), 0);
  ::usleep(st.st_mtim.tv_nsec == 0 ? 2200 * 1000 : 300 * 1000);
  EXPECT_FALSE(file_is_file(name("Database\\NOBODY.DAT")));  // the names are read once here
  std::string first;
  ASSERT_TRUE(file_read_all(name("Database\\Twin.dat"), first));
  const std::string first_twin = first == "one" ? "twin.dat" : "TWIN.dat";
  const std::string second_twin = first == "one" ? "TWIN.dat" : "twin.dat";
  const long before = host::folder_listings_read();
  struct Step {
    const char* title;
    std::function<bool()> change;
    std::string asked;  // below "Database", in another case
    std::string found;  // as on disk; empty: none
  };
  const std::vector<Step> steps = {
      {"a file written whole", [&] { return file_write_atomic(name("Database\\new.dat"), "n"); }, "NEW.DAT", "new.dat"},
      {"a new file written", [&] { return file_write_new(name("Database\\fresh.dat"), "f"); }, "FRESH.DAT", "fresh.dat"},
      {"a file renamed, the old name", [&] { return file_rename_over(name("Database\\new.dat"), name("Database\\moved.dat")); },
       "NEW.DAT", ""},
      {"a file renamed, the new name", [] { return true; }, "MOVED.DAT", "moved.dat"},
      {"a file removed", [&] { return file_remove(name("Database\\p1.dat")); }, "P1.DAT", ""},
      {"a name removed", [&] { return file_remove_name(name("Database\\p2.dat")); }, "P2.DAT", ""},
      {"a file opened to append", [&] { return file_close(file_open_append(name("Database\\log.txt"))); }, "LOG.TXT",
       "log.txt"},
      {"a folder made", [&] { return file_make_folder(name("Database\\sub")); }, "SUB", "sub"},
      {"a folder removed", [&] { return file_remove_empty_folder(name("Database\\sub")); }, "SUB", ""},
      {"a private folder made", [&] { return file_make_private_folder(name("Database\\own")); }, "OWN", "own"},
      {"one of two twins removed", [&] { return file_remove(name("Database/" + first_twin)); }, "Twin.dat",
       second_twin},
      {"the other twin removed", [&] { return file_remove(name("Database/" + second_twin)); }, "Twin.dat", ""},
      {"a twin made again", [&] { return file_write_atomic(name("Database\\TwIn.dat"), "t"); }, "TWIN.DAT", "TwIn.dat"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.title);
    EXPECT_TRUE(s.change());
    const std::string asked = name("Database/" + s.asked);
    EXPECT_EQ(file_actual_name(asked), name("Database/" + (s.found.empty() ? s.asked : s.found)));
    EXPECT_EQ(file_name_taken(asked), !s.found.empty());
  }
  EXPECT_EQ(host::folder_listings_read() - before, 0) << "the names were read again after the program's own change";
  // Another program's change is still seen at once.
  put("Database/Other.dat", "o");
  EXPECT_EQ(file_actual_name(name("Database\\OTHER.DAT")), name("Database/Other.dat"));
}

TEST_F(Files, AtomicRewriteReplacesTheWholeFile) {
  put("state.dat", "old contents\r\n");
  EXPECT_TRUE(file_write_atomic(name("state.dat"), "new\r\n"));
  EXPECT_EQ(get("state.dat"), "new\r\n");
  EXPECT_TRUE(file_write_atomic(name("state.dat"), ""));
  EXPECT_EQ(get("state.dat"), "");
  EXPECT_TRUE(file_write_atomic(name("fresh.dat"), "made"));
  EXPECT_EQ(get("fresh.dat"), "made");
  // no temporary file is left beside them
  EXPECT_EQ(entries().size(), 2u);

  // Names of the 255 bytes a file name may take on disk: the temporary
  // file's name is cut short to fit, at a letter's start, and keeps the
  // shape the start-up clean-up knows.
  const std::string longest = std::string(251, 'a') + ".dat";
  const std::string euros = std::string(237, 'e') + "€€€€_7.dat";  // "€" takes three bytes on disk
  ASSERT_EQ(euros.size(), 255u);
  for (const std::string& leaf : {longest, euros}) {
    EXPECT_TRUE(file_write_atomic(name(host::utf8_to_cp1253(leaf)), "long")) << leaf;
    EXPECT_EQ(get(leaf), "long") << leaf;
    const std::string temporary = temporary_names::atomic_temporary(root_ + "/" + leaf, 4194304, 99999u);
    const std::string temporary_leaf = temporary.substr(root_.size() + 1);
    EXPECT_EQ(temporary.substr(0, root_.size() + 1), root_ + "/");
    EXPECT_LE(temporary_leaf.size(), 255u) << temporary_leaf;
    EXPECT_EQ(temporary_leaf.substr(temporary_leaf.size() - 17), ".tmp4194304_99999");
    EXPECT_EQ(temporary_names::atomic_write_maker(temporary_leaf), 4194304) << temporary_leaf;
    EXPECT_EQ(host::cp1253_to_utf8(host::utf8_to_cp1253(temporary_leaf)), temporary_leaf) << "whole letters";
  }
  EXPECT_EQ(entries().size(), 4u);
}

// The old file stays whole when the rewrite is cut short: in a child whose
// file size limit is below the new contents, the write fails (answered
// false, the temporary removed) or the child is stopped by the kernel in the
// middle of the write.
TEST_F(Files, AnInterruptedAtomicRewriteLeavesTheOldFileWhole) {
  const std::string old_contents = "old line one\r\nold line two\r\n";
  const std::string new_contents(1 << 20, 'n');
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "child killed in the write" : "write refused");
    put("state.dat", old_contents);
    const int status = status_under_file_size_limit(
        4096, killed, [&] { return file_write_atomic(name("state.dat"), new_contents) ? 0 : 3; });
    ASSERT_NE(status, -1);
    if (killed) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 3);  // the write answered false
      EXPECT_EQ(entries(), (std::vector<std::string>{"state.dat"}));
    }
    EXPECT_EQ(get("state.dat"), old_contents);
    EXPECT_EQ(lines_of("state.dat"), (std::vector<std::string>{"old line one", "old line two"}));
    // a later rewrite still works, whatever was left behind
    EXPECT_TRUE(file_write_atomic(name("state.dat"), "next\r\n"));
    EXPECT_EQ(get("state.dat"), "next\r\n");
  }
}

TEST_F(Files, RenameOverReplacesTheTarget) {
  put("a.tmp", "new");
  put("a.dat", "old");
  EXPECT_TRUE(file_rename_over(name("a.tmp"), name("a.dat")));
  EXPECT_EQ(get("a.dat"), "new");
  EXPECT_FALSE(file_is_file(name("a.tmp")));
}

// A whole-file write keeps what the user set on the file it replaces: the
// new file has the old one's mode, and a file the user made read-only is
// not replaced (a user data file; the system's own files are replaced and
// keep their mode). A new file takes the process's default mode.
TEST_F(Files, AWholeFileWriteKeepsTheModeAndRefusesAReadOnlyFile) {
  struct Case {
    const char* what;
    ::mode_t mode;
    LinkAtName link;
    bool rename;  // by file_rename_over instead of file_write_atomic
    bool written;
  } cases[] = {
      {"a private file", 0600, LinkAtName::refuse, false, true},
      {"a file of the group", 0660, LinkAtName::refuse, false, true},
      {"a write-only file", 0200, LinkAtName::refuse, false, true},
      {"a read-only file", 0400, LinkAtName::refuse, false, false},
      {"a file read-only for all", 0444, LinkAtName::refuse, false, false},
      {"a private file renamed over", 0600, LinkAtName::refuse, true, true},
      {"a read-only file renamed over", 0440, LinkAtName::refuse, true, false},
      {"a private file of the system's own", 0600, LinkAtName::replace, false, true},
  };
  // The usual umask: a new file that did not take the old one's mode would
  // come out 0644.
  const ::mode_t mask = ::umask(022);
  auto mode_of = [&](const char* leaf) {
    struct stat st {};
    EXPECT_EQ(::lstat(name(leaf).c_str(), &st), 0) << leaf;
    return st.st_mode & 07777;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    fs::create_directories(root_);
    put("day.dat", "two\r\nlines\r\n");
    ASSERT_EQ(::chmod(name("day.dat").c_str(), c.mode), 0);
    bool ok;
    if (c.rename) {
      put("day.tmp", "new\r\n");
      ok = file_rename_over(name("day.tmp"), name("day.dat"), c.link);
    } else {
      ok = file_write_atomic(name("day.dat"), "new\r\n", c.link);
    }
    EXPECT_EQ(ok, c.written);
    // The mode as the write left it, then the file read.
    EXPECT_EQ(mode_of("day.dat"), c.mode);
    ::chmod(name("day.dat").c_str(), 0600 | c.mode);
    EXPECT_EQ(get("day.dat"), c.written ? "new\r\n" : "two\r\nlines\r\n");
    const std::size_t left = c.rename && !c.written ? 2u : 1u;  // a refused rename leaves its file
    EXPECT_EQ(entries().size(), left) << "no temporary file is left beside it";
  }
  EXPECT_TRUE(file_write_atomic(name("new.dat"), "x"));
  EXPECT_EQ(mode_of("new.dat"), 0644u);
  // A link at the name of a file of the system's own is no file whose mode
  // is kept: the new file is made as new files are, never 0777.
  put("target.dat", "t");
  ::chmod(name("target.dat").c_str(), 0600);
  fs::create_symlink(name("target.dat"), name("boot"));
  EXPECT_TRUE(file_write_atomic(name("boot"), "0\r\n", LinkAtName::replace));
  EXPECT_EQ(mode_of("boot"), 0644u);
  EXPECT_EQ(get("target.dat"), "t");
  // The superuser, whom no mode refuses, is refused only a file without any
  // write bit: one that its group or others alone may write is written.
  if (::geteuid() == 0) {
    for (const ::mode_t m : {0464, 0446, 0420}) {
      put("odd.dat", "old");
      ::chmod(name("odd.dat").c_str(), m);
      EXPECT_TRUE(file_write_atomic(name("odd.dat"), "new")) << std::oct << m;
      EXPECT_EQ(mode_of("odd.dat"), m);
    }
  }
  ::umask(mask);
}

// A name in a folder that cannot be searched is not known to be free.
TEST_F(Files, ANameInAFolderThatCannotBeSearchedIsTakenForTaken) {
  fs::create_directories(name("Database"));
  put("Database/map.map", "a_b_1.dat\r\n");
  EXPECT_TRUE(file_folder_readable(name("Database")));
  EXPECT_FALSE(file_folder_readable(name("map")));
  EXPECT_FALSE(file_name_taken(name("nothing.dat")));
  EXPECT_FALSE(file_name_taken(name("Database/nothing.dat")));
  EXPECT_FALSE(file_name_taken(name("Database/map.map/under")));  // a file on the way
  if (::geteuid() == 0) {
    // The superuser searches every folder: the rest is seen by another user.
    ::chmod(root_.c_str(), 0755);
    const pid_t child = ::fork();
    if (child == 0) {
      ::chmod(name("Database").c_str(), 0600);
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
      const bool right = !file_folder_readable(name("Database")) && file_name_taken(name("Database/nothing.dat"));
      ::_exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(name("Database").c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return;
  }
  ASSERT_EQ(::chmod(name("Database").c_str(), 0600), 0);
  EXPECT_FALSE(file_folder_readable(name("Database")));
  EXPECT_TRUE(file_name_taken(name("Database/nothing.dat")));
  ::chmod(name("Database").c_str(), 0755);
}

TEST_F(Files, RemovingAnswersFalseInsteadOfStopping) {
  put("gone.dat", "x");
  EXPECT_TRUE(file_remove(name("gone.dat")));
  EXPECT_FALSE(file_is_file(name("gone.dat")));
  EXPECT_FALSE(file_remove(name("gone.dat")));  // already gone
  EXPECT_FALSE(file_remove(""));
  fs::create_directories(name("folder"));
  EXPECT_FALSE(file_remove(name("folder")));
  EXPECT_TRUE(fs::is_directory(name("folder")));
}

TEST_F(Files, ANullHandleAnswersFalse) {
  std::string line = "stale";
  EXPECT_FALSE(file_read_line(nullptr, line));
  EXPECT_EQ(line, "");
  EXPECT_TRUE(file_at_end(nullptr));
  EXPECT_FALSE(file_write(nullptr, "x"));
  EXPECT_FALSE(file_write_line(nullptr, "x"));
  EXPECT_FALSE(file_close(nullptr));
}

TEST_F(Files, FoldersAreMadeAndEntered) {
  EXPECT_TRUE(file_make_folder(name("Backup")));
  EXPECT_FALSE(file_make_folder(name("Backup")));  // exists already
  EXPECT_TRUE(file_is_folder(name("backup")));
  const std::string before = file_current_folder();
  ASSERT_TRUE(file_change_folder(name("BACKUP")));
  EXPECT_EQ(file_current_folder(), fs::canonical(name("Backup")).string());
  // relative names are taken from the current folder
  FileHandle f = file_open_write("here.dat");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(file_close(f));
  EXPECT_TRUE(fs::exists(name("Backup/here.dat")));
  EXPECT_FALSE(file_change_folder(name("nowhere")));
  ASSERT_TRUE(file_change_folder(before));
  EXPECT_EQ(file_current_folder(), before);
}


// ---------------------------------------------------------------- holding a folder

// A child process that takes the hold on the folder and tells the pipe how
// it went ('t', 'h' or 'n'); then it sleeps until it is killed, or, with
// `then_exec`, becomes that program (as a started program would).
pid_t holder(const std::string& folder, int pipe_out, const char* then_exec = nullptr) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  const FolderHold h = file_hold_folder(folder);
  const char c = h == FolderHold::taken ? 't' : h == FolderHold::held_elsewhere ? 'h' : 'n';
  if (::write(pipe_out, &c, 1) != 1) ::_exit(2);
  if (then_exec) {
    ::execl(then_exec, then_exec, "30", static_cast<char*>(nullptr));
    ::_exit(3);
  }
  for (;;) ::pause();
}

char answer_of(int pipe_in) {
  char c = 0;
  return ::read(pipe_in, &c, 1) == 1 ? c : '?';
}

TEST_F(Files, AFolderIsHeldByOneProcessAtATimeUntilItEndsHoweverItEnds) {
  fs::create_directories(name("Teldrum/Database"));
  fs::create_directories(name("Other"));
  fs::create_directory_symlink(name("Teldrum"), name("link"));
  file_release_folder_hold();
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  pid_t child = holder(name("Teldrum"), p[1]);
  ASSERT_EQ(answer_of(p[0]), 't');
  // The same folder by every path; another folder is free.
  for (const std::string& path : {name("Teldrum"), name("link"), name("Teldrum/Database/.."), name("link/")})
    EXPECT_EQ(file_hold_folder(path), FolderHold::held_elsewhere) << path;
  EXPECT_EQ(file_hold_folder(name("Other")), FolderHold::taken);
  EXPECT_EQ(file_hold_folder(name("Other")), FolderHold::taken) << "held already by this process";
  file_release_folder_hold();
  // A kill ends the hold at once.
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(file_hold_folder(name("link")), FolderHold::taken);
  file_release_folder_hold();

  // A program that the holder becomes (as one it starts) holds nothing,
  // though it goes on running.
  child = holder(name("Teldrum"), p[1], "/bin/sleep");
  ASSERT_EQ(answer_of(p[0]), 't');
  int status = 0;
  bool free_again = false;
  // free once the child has started the program; the minute is for a loaded machine
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!free_again && std::chrono::steady_clock::now() < until) {
    free_again = file_hold_folder(name("Teldrum")) == FolderHold::taken;
    if (!free_again) ::usleep(2000);
  }
  EXPECT_TRUE(free_again);
  EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the started program still runs";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  file_release_folder_hold();
  ::close(p[0]);
  ::close(p[1]);

  // A folder that cannot be opened cannot be held, and says why: it is no
  // folder whose file system cannot lock.
  std::string why;
  EXPECT_EQ(file_hold_folder(name("Missing"), &why), FolderHold::unreadable);
  EXPECT_FALSE(why.empty());
}

// Every way the module writes a file, each writing "own" at the name.
struct Writer {
  const char* title;
  std::function<bool(const std::string& name, LinkAtName link)> write;
  const char* made;  // what the file holds when the link was replaced
};

std::vector<Writer> every_writer() {
  auto stream = [](const char* mode) {
    return [mode](const std::string& n, LinkAtName link) {
      std::FILE* f = file_open_stream(n, mode, link);
      if (!f) return false;
      const bool ok = std::fputs("own", f) >= 0;
      return std::fclose(f) == 0 && ok;
    };
  };
  auto handle = [](FileHandle (*open)(std::string_view, LinkAtName)) {
    return [open](const std::string& n, LinkAtName link) {
      FileHandle f = open(n, link);
      return f != nullptr && file_write(f, "own") && file_close(f);
    };
  };
  return {
      {"file_open_write", handle(file_open_write), "own"},
      {"file_open_append", handle(file_open_append), "own"},
      {"stream wb", stream("wb"), "own"},
      {"stream ab", stream("ab"), "own"},
      {"stream w+b", stream("w+b"), "own"},
      {"stream wbx", stream("wbx"), "own"},
      {"file_write_atomic", [](const std::string& n, LinkAtName link) { return file_write_atomic(n, "own", link); },
       "own"},
      {"file_rename_over",
       [](const std::string& n, LinkAtName link) {
         std::ofstream(n + ".new", std::ios::binary) << "own";
         const bool ok = file_rename_over(n + ".new", n, link);
         fs::remove(n + ".new");
         return ok;
       },
       "own"},
  };
}

// A symbolic link at the name of a file that is written: to a file outside,
// to a name outside that leads nowhere, to a folder outside. Every writer
// refuses it by default, the link and what it leads to staying as they
// were; asked to replace it, the writer removes the link itself and makes
// the file in its place. Nothing outside is ever written or made.
TEST(FileLinks, AWriteNeverGoesThroughALinkAtTheFilesName) {
  const std::vector<Writer> writers = every_writer();
  enum Target { kOutsideFile, kNowhere, kOutsideFolder };
  for (const Writer& w : writers) {
    for (Target target : {kOutsideFile, kNowhere, kOutsideFolder}) {
      for (LinkAtName link : {LinkAtName::refuse, LinkAtName::replace}) {
        SCOPED_TRACE(std::string(w.title) + (target == kOutsideFile ? ", link to a file outside"
                                             : target == kNowhere   ? ", link that leads nowhere"
                                                                    : ", link to a folder outside") +
                     (link == LinkAtName::refuse ? ", refused" : ", replaced"));
        char tmpl[] = "/tmp/file_links_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        const fs::path root = tmpl, inside = root / "Program", outside = root / "Outside";
        fs::create_directories(inside);
        fs::create_directories(outside / "folder");
        std::ofstream(outside / "users.dat", std::ios::binary) << "the user's";
        const fs::path to = target == kOutsideFile ? outside / "users.dat"
                            : target == kNowhere   ? outside / "made_by_the_write.dat"
                                                   : outside / "folder";
        const fs::path at = inside / "state.dat";
        fs::create_symlink(to, at);

        const bool written = w.write(at.string(), link);

        if (link == LinkAtName::refuse) {
          EXPECT_FALSE(written);
          EXPECT_TRUE(fs::is_symlink(at));
          if (fs::is_symlink(at)) {
            EXPECT_EQ(fs::read_symlink(at), to);
          }
        } else {
          EXPECT_TRUE(written);
          EXPECT_FALSE(fs::is_symlink(at));
          EXPECT_TRUE(fs::is_regular_file(at));
          std::ifstream in(at, std::ios::binary);
          std::stringstream got;
          got << in.rdbuf();
          EXPECT_EQ(got.str(), w.made);
        }
        // outside: the user's file, the empty folder, nothing new
        std::ifstream in(outside / "users.dat", std::ios::binary);
        std::stringstream users;
        users << in.rdbuf();
        EXPECT_EQ(users.str(), "the user's");
        EXPECT_TRUE(fs::is_empty(outside / "folder"));
        std::vector<std::string> there;
        for (const auto& e : fs::directory_iterator(outside)) there.push_back(e.path().filename().string());
        std::sort(there.begin(), there.end());
        EXPECT_EQ(there, (std::vector<std::string>{"folder", "users.dat"}));
        // no temporary file is left beside the name
        std::vector<std::string> beside;
        for (const auto& e : fs::directory_iterator(inside)) beside.push_back(e.path().filename().string());
        EXPECT_EQ(beside, (std::vector<std::string>{"state.dat"}));
        std::error_code ec;
        fs::remove_all(root, ec);
      }
    }
  }
}

// A hard link at the name of a file of the system's own, to a file outside
// on the same disk: the file is made anew at its name, and the file outside,
// the same file under another name until then, keeps what it held.
TEST(FileLinks, AFileOfTheSystemsOwnNeverChangesAnotherNameOfIt) {
  for (const Writer& w : every_writer()) {
    SCOPED_TRACE(w.title);
    char tmpl[] = "/tmp/file_links_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path root = tmpl, inside = root / "Program", outside = root / "Outside";
    fs::create_directories(inside);
    fs::create_directories(outside);
    std::ofstream(outside / "users.dat", std::ios::binary) << "the user's";
    const fs::path at = inside / "state.dat";
    fs::create_hard_link(outside / "users.dat", at);

    EXPECT_TRUE(w.write(at.string(), LinkAtName::replace));

    std::ifstream in(at, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), w.made);
    EXPECT_EQ(fs::hard_link_count(at), 1u);
    std::ifstream o(outside / "users.dat", std::ios::binary);
    std::stringstream users;
    users << o.rdbuf();
    EXPECT_EQ(users.str(), "the user's");
    EXPECT_EQ(fs::hard_link_count(outside / "users.dat"), 1u);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
}

// The body in a forked child that is ended after the seconds given (far
// above what the body takes on a loaded machine), so that an open or a read
// that waits for good fails the test instead of holding it;
// memory is bounded too, so a read without end fails instead of filling the
// machine. The child's answer (0 or 1) or -1 when it did not end by itself.
int answer_within_seconds(unsigned seconds, const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit memory{rlim_t(1) << 30, rlim_t(1) << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    alarm(seconds);
    _exit(body() ? 1 : 0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Files that are not files at a name: a FIFO (nobody at its other end), a
// link to an endless device, a link to the device that swallows writes, a
// folder. Every reader and every writer answers at once that the file
// cannot be opened, as for a missing file or a full disk, and nothing at
// the name changes; a writer of the system's own files makes its file in
// the place of everything there but a folder.
TEST(FileKinds, OnlyRegularFilesAreOpenedForReadingAndWriting) {
  enum Kind { kFifo, kEndlessDevice, kSwallowingDevice, kFolder };
  const Kind kinds[] = {kFifo, kEndlessDevice, kSwallowingDevice, kFolder};
  const char* const kind_titles[] = {"a FIFO", "a link to /dev/zero", "a link to /dev/null", "a folder"};
  struct Reader {
    const char* title;
    std::function<bool(const std::string& name)> read;
  };
  const Reader readers[] = {
      {"file_open_read",
       [](const std::string& n) {
         FileHandle f = file_open_read(n);
         std::string line;
         const bool read = f != nullptr && file_read_line(f, line);
         file_close(f);
         return read;
       }},
      {"file_read_all",
       [](const std::string& n) {
         std::string out;
         return file_read_all(n, out);
       }},
      {"stream rb",
       [](const std::string& n) {
         std::FILE* f = file_open_stream(n, "rb");
         if (f) std::fclose(f);
         return f != nullptr;
       }},
      {"stream r+b",
       [](const std::string& n) {
         std::FILE* f = file_open_stream(n, "r+b");
         if (f) std::fclose(f);
         return f != nullptr;
       }},
  };
  const std::vector<Writer> writers = every_writer();

  char tmpl[] = "/tmp/file_kinds_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root = tmpl;
  const fs::path at = root / "state.dat";
  auto make = [&](Kind kind) {
    std::error_code ec;
    fs::remove_all(at, ec);
    switch (kind) {
      case kFifo: ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); break;
      case kEndlessDevice: fs::create_symlink("/dev/zero", at); break;
      case kSwallowingDevice: fs::create_symlink("/dev/null", at); break;
      case kFolder: fs::create_directory(at); break;
    }
  };
  // What stands at the name is still what was made there.
  auto still = [&](Kind kind) {
    const fs::file_status st = fs::symlink_status(at);
    switch (kind) {
      case kFifo: return st.type() == fs::file_type::fifo;
      case kEndlessDevice: return st.type() == fs::file_type::symlink && fs::read_symlink(at) == "/dev/zero";
      case kSwallowingDevice: return st.type() == fs::file_type::symlink && fs::read_symlink(at) == "/dev/null";
      case kFolder: return st.type() == fs::file_type::directory && fs::is_empty(at);
    }
    return false;
  };
  for (Kind kind : kinds) {
    for (const Reader& r : readers) {
      SCOPED_TRACE(std::string(r.title) + ", " + kind_titles[kind]);
      make(kind);
      EXPECT_EQ(answer_within_seconds(60, [&] { return r.read(at.string()); }), 0);
      EXPECT_TRUE(still(kind));
    }
    for (const Writer& w : writers) {
      for (LinkAtName link : {LinkAtName::refuse, LinkAtName::replace}) {
        SCOPED_TRACE(std::string(w.title) + ", " + kind_titles[kind] +
                     (link == LinkAtName::refuse ? ", a data file" : ", a file of the system's own"));
        make(kind);
        const bool takes_place = link == LinkAtName::replace && kind != kFolder;
        EXPECT_EQ(answer_within_seconds(60, [&] { return w.write(at.string(), link); }), takes_place ? 1 : 0);
        if (takes_place) {
          EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at)));
          std::ifstream in(at, std::ios::binary);
          std::stringstream got;
          got << in.rdbuf();
          EXPECT_EQ(got.str(), w.made);
        } else {
          EXPECT_TRUE(still(kind));
        }
        // nothing else is left beside the name
        std::vector<std::string> beside;
        for (const auto& e : fs::directory_iterator(root)) beside.push_back(e.path().filename().string());
        EXPECT_EQ(beside, (std::vector<std::string>{"state.dat"}));
      }
    }
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

// A link at a folder on the way to the file is the user's choice and is
// followed; reading follows a link at the file's name as before.
TEST_F(Files, LinksAtFoldersAreFollowedAndReadingFollowsLinks) {
  put("Elsewhere/kept.dat", "read through\r\n");
  fs::create_directory_symlink(name("Elsewhere"), name("Linked"));
  FileHandle f = file_open_write(name("Linked/day.dat"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(file_write(f, "a"));
  EXPECT_TRUE(file_close(f));
  EXPECT_TRUE(file_write_atomic(name("Linked/whole.dat"), "b"));
  EXPECT_EQ(get("Elsewhere/day.dat"), "a");
  EXPECT_EQ(get("Elsewhere/whole.dat"), "b");

  fs::create_symlink(name("Elsewhere/kept.dat"), name("link.dat"));
  std::string out;
  EXPECT_TRUE(file_read_all(name("link.dat"), out));
  EXPECT_EQ(out, "read through\r\n");
  EXPECT_EQ(lines_of("link.dat"), (std::vector<std::string>{"read through"}));
  EXPECT_TRUE(file_is_file(name("link.dat")));
}

}  // namespace
