// The person record and the person file: reading, writing, refusing what
// the file cannot hold, the search test, the custom categories and the
// Open Person window's objects.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "contacts/program_folder.h"
#include "persons_fixture.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "refusing_files.h"
#include "tests/platform/line_ends.h"

namespace persons_test {
namespace {

using PersonFile = PersonsTest;

// The record as one comparable text: every field with its name.
std::string describe(const PERSONDATA& p) {
  std::string out;
  auto add = [&](const char* k, const std::string& v) {
    if (!v.empty()) out += std::string(k) + "=" + host::cp1253_to_utf8(v) + ";";
  };
  add("CODE", p.CODE);
  add("NAME", p.NAME);
  add("SURNAME", p.SURNAME);
  add("ADDRESS", p.ADDRESS);
  add("AREA", p.AREA);
  add("PROFESSION", p.PROFESSION);
  add("COUNTRY", p.COUNTRY);
  add("AREACODE", p.AREACODE);
  add("TELEPHONE", p.TELEPHONE);
  add("CELLPHONE", p.CELLPHONE);
  add("EMOTICON", p.EMOTICON);
  add("EMAIL", p.EMAIL);
  add("OTHER", p.OTHER);
  add("PERSONFILE", p.PERSONFILE);
  add("PICTUREFILE", p.PICTUREFILE);
  add("COMMENTFILE", p.COMMENTFILE);
  for (int i = 0; i < MAX_CUSTOM_FIELDS; ++i) add(("C" + std::to_string(i + 1)).c_str(), p.CUSTOM[1][i]);
  out += "BIRTH=" + std::to_string(p.BIRTH[0]) + "|" + std::to_string(p.BIRTH[1]) + "|" +
         std::to_string(p.BIRTH[2]) + "|" + std::to_string(p.BIRTH[3]);
  return out;
}

TEST_F(PersonFile, ContentsToTheRecord) {
  struct Case {
    const char* what;
    bool present;
    std::string bytes;  // code page 1253
    std::string expected;
  };
  const std::string long_value(5000, 'a');
  const std::vector<Case> cases = {
      {"missing file", false, "", "BIRTH=0|0|0|0"},
      {"the four lines of a creation", true,
       crlf({"CODE(7)", cp("NAME(Νίκος)"), cp("SURNAME(Παπάς)"), cp("COUNTRY(Ελλάδα)")}),
       "CODE=7;NAME=Νίκος;SURNAME=Παπάς;COUNTRY=Ελλάδα;PERSONFILE=p.dat;BIRTH=0|0|0|0"},
      {"keys in any case", true, crlf({"name(Anna)", "SurName(Bee)", "eMail(a@b)"}),
       "NAME=Anna;SURNAME=Bee;EMAIL=a@b;PERSONFILE=p.dat;BIRTH=0|0|0|0"},
      {"custom 25 and 0 change nothing", true, crlf({"CUSTOM(25|x)", "CUSTOM(0|y)", "CUSTOM(20|z)"}),
       "PERSONFILE=p.dat;C20=z;BIRTH=0|0|0|0"},
      {"a custom value keeps its comma", true, crlf({"CUSTOM(3|tennis,chess)"}),
       "PERSONFILE=p.dat;C3=tennis,chess;BIRTH=0|0|0|0"},
      {"birth with one part", true, crlf({"BIRTH(5)"}), "PERSONFILE=p.dat;BIRTH=5|0|0|0"},
      {"a day of \"5 \" is no number", true, crlf({"BIRTH(5 |3|1970)"}), "PERSONFILE=p.dat;BIRTH=0|3|1970|0"},
      {"a duplicate key takes the later line", true, crlf({"NAME(First)", "NAME(Second)", "BIRTH(1|2|3)", "BIRTH(4|5|6)"}),
       "NAME=Second;PERSONFILE=p.dat;BIRTH=4|5|6|0"},
      {"CR LF and LF alone", true, "NAME(Anna)\r\nSURNAME(Bee)\nAREA(Corfu)\r\nBIRTH(1|2|1999)",
       "NAME=Anna;SURNAME=Bee;AREA=Corfu;PERSONFILE=p.dat;BIRTH=1|2|1999|0"},
      {"blanks kept, unknown and empty lines skipped", true, crlf({"", "HOBBY(x)", "AREA( Corfu )", "garbage"}),
       "AREA= Corfu ;PERSONFILE=p.dat;BIRTH=0|0|0|0"},
      {"picture and comment files are read", true, crlf({"PICTUREFILE(me.jpg)", "COMMENTFILE(me.odt)"}),
       "PERSONFILE=p.dat;PICTUREFILE=me.jpg;COMMENTFILE=me.odt;BIRTH=0|0|0|0"},
      {"a line of 5000 characters is cut at 1024", true, crlf({"NAME(" + long_value + ")", "AREA(after)"}),
       "NAME=" + long_value.substr(0, 1024 - 5) + ";AREA=after;PERSONFILE=p.dat;BIRTH=0|0|0|0"},
  };
  for (const Case& c : cases) {
    fs::remove(db("p.dat"));
    if (c.present) put("p.dat", c.bytes);
    // Something of the previous person must not survive.
    current_person().NAME = "stale";
    current_person().CUSTOM[1][19] = "stale";
    load_person("p.dat");
    EXPECT_EQ(describe(current_person()), c.expected) << c.what;
    EXPECT_EQ(current_person_file(), c.present ? "p.dat" : "") << c.what;
  }
}

// A person file written elsewhere, with any line ends, opens with every
// field, and a save writes the same lines with CR LF.
TEST_F(PersonFile, EveryLineEndReadsAndASaveKeepsTheFields) {
  const std::vector<std::string> lines = {
      "CODE(12)",           cp("NAME(Νίκος)"),    cp("SURNAME(Παπάς)"),   cp("AREA(Κέρκυρα)"),
      "TELEPHONE(2661012345)", "CUSTOM(1|tennis)", "CUSTOM(2|chess)", "BIRTH(17|11|1973)"};
  const std::string expected =
      "CODE=12;NAME=Νίκος;SURNAME=Παπάς;AREA=Κέρκυρα;TELEPHONE=2661012345;PERSONFILE=p.dat;C1=tennis;C2=chess;"
      "BIRTH=17|11|1973|0";
  for (const line_ends::Style& style : line_ends::styles()) {
    SCOPED_TRACE(style.name);
    put("p.dat", line_ends::joined(lines, style));
    load_person("p.dat");
    EXPECT_EQ(describe(current_person()), expected);
    ASSERT_EQ(save_person("p.dat"), PersonSave::written);
    EXPECT_EQ(get("p.dat"), line_ends::joined(lines, line_ends::styles()[0]));
    load_person("p.dat");
    EXPECT_EQ(describe(current_person()), expected);
  }
}

// A line past the file module's line bound, or a file past the person
// file's bound, ends the reading there as the end of the file does: the
// lines before it are read, nothing after it, and the reading ends at once
// even for a file without end.
TEST_F(PersonFile, ALineOrAFilePastTheBoundsIsReadUpToThere) {
  const std::string head = crlf({"CODE(3)", "NAME(Anna)"});
  const std::string tail = crlf({"SURNAME(Bee)"});
  const std::int64_t lines_to_bound = line_ends::lines_past(MAX_PERSON_FILE_BYTES, head.size(), tail.size(), 1000);
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> write;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"zero bytes without end after two lines",
       [&](const std::string& path) { return line_ends::write_endless(path, head); },
       "CODE=3;NAME=Anna;PERSONFILE=p.dat;BIRTH=0|0|0|0"},
      {"a line just past the line bound before the last",
       [&](const std::string& path) {
         return line_ends::write_with_zero_lines(path, head, std::int64_t(TEXT_LINE_BYTES) + 1, 1, tail);
       },
       "CODE=3;NAME=Anna;PERSONFILE=p.dat;BIRTH=0|0|0|0"},
      {"a line as long as the line bound before the last",
       [&](const std::string& path) {
         return line_ends::write_with_zero_lines(path, head, std::int64_t(TEXT_LINE_BYTES), 1, tail);
       },
       "CODE=3;NAME=Anna;SURNAME=Bee;PERSONFILE=p.dat;BIRTH=0|0|0|0"},
      {"a last line past the file bound",
       [&](const std::string& path) { return line_ends::write_with_zero_lines(path, head, 1000, lines_to_bound, tail); },
       "CODE=3;NAME=Anna;PERSONFILE=p.dat;BIRTH=0|0|0|0"},
      {"a last line within the file bound",
       [&](const std::string& path) {
         return line_ends::write_with_zero_lines(path, head, 1000, lines_to_bound - 1, tail);
       },
       "CODE=3;NAME=Anna;SURNAME=Bee;PERSONFILE=p.dat;BIRTH=0|0|0|0"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.write(db("p.dat").string())) << c.what;
    load_person("p.dat");
    EXPECT_EQ(describe(current_person()), c.expected) << c.what;
  }
}

// A save never writes back less than the file held. A file read only in
// part (a line past the line bound, or the file past its bound) is not
// saved over: the save fails with a notice that names the file, which
// keeps every byte. The lines the record does not hold (a key it does not
// know, a custom field past the 20) are written back as they stood, after
// the fields it knows.
TEST_F(PersonFile, ASaveWritesBackEverythingTheFileHeldOrNothing) {
  const std::string long_line = "OTHER(" + std::string(70000, 'A') + ")";
  struct Case {
    const char* what;
    std::string file;
    std::string saved;  // '' when the save must be refused
  };
  const std::vector<Case> cases = {
      {"a line past the line bound, lines after it",
       crlf({"CODE(3)", "NAME(Anna)", "TELEPHONE(1)", long_line, "EMAIL(x@y.gr)", "CELLPHONE(6900000000)"}), ""},
      {"a file past its bound",
       crlf({"CODE(3)", "NAME(Anna)", "TELEPHONE(1)"}) +
           std::string(static_cast<std::size_t>(MAX_PERSON_FILE_BYTES), 'z'),
       ""},
      {"a key the record does not know, a custom field past the 20",
       crlf({"CODE(3)", "WORKPLACE(acme)", "NAME(Anna)", "CUSTOM(40|x)", "TELEPHONE(1)", "CUSTOM(2|chess)"}),
       crlf({"CODE(3)", "NAME(Anna)", "TELEPHONE(2)", "CUSTOM(2|chess)", "BIRTH(0|0|0)", "WORKPLACE(acme)",
             "CUSTOM(40|x)"})},
      {"only lines it knows",
       crlf({"CODE(3)", "NAME(Anna)", "TELEPHONE(1)"}), crlf({"CODE(3)", "NAME(Anna)", "TELEPHONE(2)", "BIRTH(0|0|0)"})},
  };
  for (const Case& c : cases) {
    put("p.dat", c.file);
    load_person("p.dat");
    EXPECT_EQ(current_person().TELEPHONE, "1") << c.what;
    current_person().TELEPHONE = "2";
    if (c.saved.empty()) {
      EXPECT_EQ(save_person("p.dat"), PersonSave::failed) << c.what;
      EXPECT_NE(person_save_notice().find("Database\\p.dat"), std::string::npos) << c.what;
      EXPECT_EQ(get("p.dat"), c.file) << c.what;
    } else {
      EXPECT_EQ(save_person("p.dat"), PersonSave::written) << c.what;
      EXPECT_EQ(get("p.dat"), c.saved) << c.what;
      // A second load and save keeps them where they are.
      load_person("p.dat");
      EXPECT_EQ(save_person("p.dat"), PersonSave::written) << c.what;
      EXPECT_EQ(get("p.dat"), c.saved) << c.what;
    }
  }
  // What another person's file held goes to no other file.
  put("p.dat", crlf({"CODE(3)", "WORKPLACE(acme)", "NAME(Anna)"}));
  load_person("p.dat");
  EXPECT_EQ(save_person("q.dat"), PersonSave::written);
  EXPECT_EQ(get("q.dat").find("WORKPLACE"), std::string::npos);
  clear_person();
  current_person().NAME = "Bob";
  EXPECT_EQ(save_person("p.dat"), PersonSave::written);
  EXPECT_EQ(get("p.dat").find("WORKPLACE"), std::string::npos);
}

// Lines of a key the record does not know ("NOTE(xx..)"), `bytes` bytes in
// all, each ended by `end` and none longer than a value may be.
std::string note_lines(std::size_t bytes, const std::string& end) {
  const std::size_t shortest = 6 + end.size();  // NOTE() and its end
  const std::size_t longest = 1000;
  std::string out;
  while (bytes > 0) {
    std::size_t line = bytes >= longest + shortest ? longest : bytes;
    out += "NOTE(" + std::string(line - shortest, 'x') + ")" + end;
    bytes -= line;
  }
  return out;
}

// A save never writes a file that the reader would take only in part: a
// file of exactly the bound that a save would make longer (one character
// more, the BIRTH line the save adds, a CR before each LF) is refused
// before anything is written, with a notice that says why, and it stays
// byte for byte; a save that gives exactly the bound is written and reads
// back whole, and so is a line exactly as long as the line bound.
TEST_F(PersonFile, ASaveThatWouldPassTheReadersBoundsIsRefusedAndWritesNothing) {
  const std::string head = crlf({"CODE(3)", "NAME(Anna)", "TELEPHONE(1)", "BIRTH(1|2|3)"});
  const std::string no_birth = crlf({"CODE(3)", "NAME(Anna)", "TELEPHONE(1)"});
  const std::string lf_head = "CODE(3)\nNAME(Anna)\nTELEPHONE(1)\nBIRTH(1|2|3)\n";
  const std::size_t bound = static_cast<std::size_t>(MAX_PERSON_FILE_BYTES);
  struct Case {
    const char* what;
    std::string file;
    bool written;
  };
  const std::vector<Case> cases = {
      {"a save that gives exactly the bound", head + note_lines(bound - head.size() - 1, "\r\n"), true},
      {"a file of exactly the bound, one character more", head + note_lines(bound - head.size(), "\r\n"), false},
      {"a file of exactly the bound without a BIRTH line", no_birth + note_lines(bound - no_birth.size(), "\r\n"), false},
      {"a file 500 bytes within the bound, its lines ended LF alone",
       lf_head + note_lines(bound - 500 - lf_head.size(), "\n"), false},
      {"a line exactly as long as the line bound",
       head + "NOTE(" + std::string(TEXT_LINE_BYTES - 6, 'y') + ")\r\n" + note_lines(2000, "\r\n"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("p.dat", c.file);
    load_person("p.dat");
    ASSERT_EQ(current_person().TELEPHONE, "1");
    current_person().TELEPHONE = "22";
    const std::string typed = describe(current_person());
    std::string saved = c.file;
    saved.replace(saved.find("TELEPHONE(1)"), 12, "TELEPHONE(22)");
    if (c.written) {
      ASSERT_EQ(save_person("p.dat"), PersonSave::written);
      EXPECT_LE(get("p.dat").size(), bound);
      EXPECT_EQ(get("p.dat"), saved);
      // Read back whole: saved again, the very same bytes.
      load_person("p.dat");
      EXPECT_EQ(describe(current_person()), typed);
      ASSERT_EQ(save_person("p.dat"), PersonSave::written);
      EXPECT_EQ(get("p.dat"), saved);
    } else {
      EXPECT_EQ(save_person("p.dat"), PersonSave::refused);
      EXPECT_EQ(get("p.dat"), c.file);
      EXPECT_EQ(describe(current_person()), typed);  // the typed text stays
      const std::string notice = host::cp1253_to_utf8(person_save_notice());
      for (const std::string piece : {"Database\\p.dat", "1048576 bytes", "ολόκληρο", "Η αποθήκευση δεν έγινε"})
        EXPECT_NE(notice.find(piece), std::string::npos) << piece << " in " << notice;
      // Nothing else was left in the folder either.
      int files = 0;
      for (auto& e : fs::directory_iterator(folder / "Database")) files += e.is_regular_file();
      EXPECT_EQ(files, 1);
    }
  }
}

// The writer's look at the bytes it would write says what the reader of
// person files itself takes of them: the file's bound and the line bound,
// whatever the line ends.
TEST_F(PersonFile, TheWritersLookAtTheBytesAgreesWithTheReader) {
  const std::size_t bound = static_cast<std::size_t>(MAX_PERSON_FILE_BYTES);
  const std::string at_line_bound(TEXT_LINE_BYTES, 'z');
  struct Case {
    const char* what;
    std::string bytes;
    PersonBytes read;
  };
  const std::vector<Case> cases = {
      {"nothing", "", PersonBytes::read_whole},
      {"exactly the bound", note_lines(bound, "\r\n"), PersonBytes::read_whole},
      {"one byte past the bound", note_lines(bound + 1, "\r\n"), PersonBytes::past_file_bound},
      {"exactly the bound, its last line without end", note_lines(bound - 2, "\r\n") + "zz", PersonBytes::read_whole},
      {"a line as long as the line bound", "CODE(3)\r\n" + at_line_bound + "\r\nNAME(a)\r\n", PersonBytes::read_whole},
      {"a line one past the line bound", "CODE(3)\r\n" + at_line_bound + "z\r\nNAME(a)\r\n",
       PersonBytes::past_line_bound},
      {"a last line one past the line bound, without end", "CODE(3)\r\n" + at_line_bound + "z",
       PersonBytes::past_line_bound},
      {"lines ended LF alone and CR alone at the line bound", at_line_bound + "\n" + at_line_bound + "\r" + at_line_bound,
       PersonBytes::read_whole},
      {"a line past the line bound after a CR alone", "CODE(3)\r" + at_line_bound + "z\n", PersonBytes::past_line_bound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(person_bytes_read(c.bytes), c.read);
    // The reader, given the same bytes as a file.
    put("p.dat", c.bytes);
    FileHandle file = file_open_read("Database\\p.dat", {TEXT_LINE_BYTES, MAX_PERSON_FILE_BYTES});
    ASSERT_TRUE(file);
    std::string line;
    while (file_read_line(file, line)) {
    }
    EXPECT_EQ(file_overlong(file), c.read != PersonBytes::read_whole);
    file_close(file);
  }
}

// The lines the record does not hold belong to the file they were read
// from, and so does the mark of a file read in part: after a save under
// another file name, the next save of that name writes neither the old
// file's lines nor is it refused as a file not read whole.
TEST_F(PersonFile, ASaveUnderAnotherNameTakesNothingOfTheOldFileAlong) {
  struct Case {
    const char* what;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"lines the record does not hold", crlf({"CODE(3)", "WORKPLACE(acme)", "NAME(Anna)", "CUSTOM(40|x)"})},
      {"a file read in part", crlf({"CODE(3)", "NAME(Anna)", "OTHER(" + std::string(70000, 'A') + ")", "AREA(a)"})},
  };
  const std::string written = crlf({"CODE(3)", "NAME(Anna)", "TELEPHONE(5)", "BIRTH(0|0|0)"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("p.dat", c.file);
    fs::remove(db("q.dat"));
    load_person("p.dat");
    ASSERT_EQ(save_person("q.dat"), PersonSave::written);
    EXPECT_EQ(get("q.dat"), crlf({"CODE(3)", "NAME(Anna)", "BIRTH(0|0|0)"}));
    current_person().TELEPHONE = "5";
    ASSERT_EQ(save_person("q.dat"), PersonSave::written) << host::cp1253_to_utf8(person_save_notice());
    EXPECT_EQ(get("q.dat"), written);
    // And read from there, the same again.
    load_person("q.dat");
    ASSERT_EQ(save_person("q.dat"), PersonSave::written);
    EXPECT_EQ(get("q.dat"), written);
    EXPECT_EQ(get("p.dat"), c.file);
  }
}

// Empty lines and lines of blanks alone in a hand-edited file hold
// nothing: a save drops them instead of writing them after BIRTH, and a
// second save writes the very same file.
TEST_F(PersonFile, BlankLinesOfAHandEditedFileAreNotWrittenBack) {
  struct Case {
    const char* what;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"empty lines between and after the fields", "CODE(3)\r\n\r\nNAME(Anna)\r\n\r\n\r\nBIRTH(1|2|3)\r\n\r\n"},
      {"lines of spaces and tabs", "CODE(3)\r\n   \r\nNAME(Anna)\r\n\t \t\r\nBIRTH(1|2|3)\r\n \r\n"},
      {"empty lines ended LF alone and CR alone", "\n\nCODE(3)\n\n\rNAME(Anna)\r\r\rBIRTH(1|2|3)\n\n"},
  };
  const std::string saved = crlf({"CODE(3)", "NAME(Anna)", "BIRTH(1|2|3)", "HOBBY(chess)"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With a line the record does not hold, which stays.
    put("p.dat", c.file + "HOBBY(chess)\r\n \r\n");
    load_person("p.dat");
    ASSERT_EQ(save_person("p.dat"), PersonSave::written);
    EXPECT_EQ(get("p.dat"), saved);
    ASSERT_EQ(save_person("p.dat"), PersonSave::written);
    EXPECT_EQ(get("p.dat"), saved);
    load_person("p.dat");
    ASSERT_EQ(save_person("p.dat"), PersonSave::written);
    EXPECT_EQ(get("p.dat"), saved);
  }
}

// Every file that a writer of the program renames into place was on the
// disk whole before the rename (all its bytes there at its sync), and the
// folder that holds it is synced after the rename: a power cut after a
// write finds the old file or the new one, whole.
TEST_F(PersonFile, EveryFileRenamedIntoPlaceIsWholeOnTheDiskAndItsFolderSynced) {
  write_bytes(db("map.map"), "");
  write_bytes(folder / "database.dat", "0\r\n");
  struct Writer {
    const char* what;
    std::function<bool()> write;
    std::string leaves;  // a file it leaves, and its bytes
    std::string bytes;
  };
  const std::string big(100001, 'b');  // past the stream's buffer
  const std::vector<Writer> writers = {
      {"a whole-file write", [] { return file_write_atomic("Database\\a.dat", "small\r\n"); }, "Database/a.dat",
       "small\r\n"},
      {"a whole-file write past the stream's buffer", [&] { return file_write_atomic("Database\\a.dat", big); },
       "Database/a.dat", big},
      {"a whole-file write in the current folder", [] { return file_write_atomic("here.txt", "here\r\n"); },
       "here.txt", "here\r\n"},
      {"a write of a new file", [] { return file_write_new("Database\\new.dat", "new\r\n"); }, "Database/new.dat",
       "new\r\n"},
      {"a rename over",
       [] {
         return file_write_atomic("Database\\from.dat", "from\r\n") &&
                file_rename_over("Database\\from.dat", "Database\\a.dat");
       },
       "Database/a.dat", "from\r\n"},
      {"a copy", [] { return copy_file("Database\\a.dat", "Database\\copy.dat"); }, "Database/copy.dat",
       "from\r\n"},
      {"a save of a person",
       [] {
         clear_person();
         current_person().NAME = "Anna";
         return save_person("p.dat") == PersonSave::written;
       },
       "Database/p.dat", crlf({"NAME(Anna)", "BIRTH(0|0|0)"})},
      {"a creation: the codes file, the person file and the index",
       [] { return create_person("1", "Old", "One") && create_person("2", "Kid", "Run"); }, "Database/map.map",
       crlf({"old_one_1.dat", "kid_run_2.dat"})},
      {"a delete", [] { return delete_person("old_one_1.dat"); }, "Database/map.map", crlf({"kid_run_2.dat"})},
  };
  refusing_files::take_placed();
  refusing_files::take_folder_syncs();
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    ASSERT_TRUE(w.write());
    EXPECT_EQ(read_bytes(folder / w.leaves), w.bytes);
    const std::vector<refusing_files::Placed> placed = refusing_files::take_placed();
    EXPECT_FALSE(placed.empty());
    for (const refusing_files::Placed& p : placed) {
      SCOPED_TRACE(p.from + " -> " + p.to);
      EXPECT_TRUE(p.written_here);
      EXPECT_EQ(p.bytes_at_sync, p.bytes_at_rename) << "the bytes the file held at its sync";
      EXPECT_TRUE(p.folder_synced);
    }
    const std::string leaves_in = fs::canonical((folder / w.leaves).parent_path()).string();
    const std::vector<std::string> synced = refusing_files::take_folder_syncs();
    EXPECT_NE(std::find(synced.begin(), synced.end(), leaves_in), synced.end()) << leaves_in;
  }
  EXPECT_EQ(refusing_files::take_unsynced_renames(), std::vector<std::string>());
}

TEST_F(PersonFile, TheSeparatorsAreTheDefaultsAgainAfterALoad) {
  put("p.dat", crlf({"NAME(a)"}));
  load_person("p.dat");
  EXPECT_EQ(split_fields("k(a,b|c,d)"), 5);
  EXPECT_EQ(field_text(3), "b|c");
}

TEST_F(PersonFile, NamesThatAreNoFileOfTheFolderLoadNothing) {
  put("p.dat", crlf({"NAME(Anna)"}));
  write_bytes(folder / "boot", crlf({"NAME(Outside)"}));
  fs::create_directories(db("Sub"));
  for (const char* name : {"", "Sub", "..\\boot", "../boot", ".", ".."}) {
    load_person("p.dat");
    load_person(name);
    EXPECT_EQ(describe(current_person()), "BIRTH=0|0|0|0") << name;
    EXPECT_EQ(current_person_file(), "") << name;
  }
}

TEST_F(PersonFile, RecordsToExactBytes) {
  struct Case {
    const char* what;
    void (*fill)(PERSONDATA&);
    std::string expected;
  };
  set_custom_field_count(2);  // categories beyond the count keep their values too
  const std::vector<Case> cases = {
      {"all empty", [](PERSONDATA&) {}, "BIRTH(0|0|0)\r\n"},
      {"every field, in the writer's order",
       [](PERSONDATA& p) {
         p.EMAIL = "e@x";
         p.OTHER = "o";
         p.EMOTICON = ":-)";  // a value with a ")" is refused; see below
         p.EMOTICON = "smile";
         p.ADDRESS = "ad";
         p.CELLPHONE = "69";
         p.PROFESSION = "pr";
         p.TELEPHONE = "21";
         p.COUNTRY = "co";
         p.AREACODE = "11";
         p.AREA = "ar";
         p.SURNAME = "su";
         p.NAME = "na";
         p.CODE = "12";
         p.COMMENTFILE = "c.odt";
         p.PICTUREFILE = "p.jpg";
         p.CUSTOM[1][19] = "twenty";
         p.CUSTOM[1][0] = "one,two";
         p.BIRTH[0] = 31;
         p.BIRTH[1] = 12;
         p.BIRTH[2] = -5;
         p.BIRTH[3] = 9;  // never written
         p.PERSONFILE = "other.dat";
       },
       crlf({"CODE(12)", "NAME(na)", "SURNAME(su)", "AREA(ar)", "AREACODE(11)", "COUNTRY(co)", "TELEPHONE(21)",
             "PROFESSION(pr)", "CELLPHONE(69)", "ADDRESS(ad)", "EMOTICON(smile)", "OTHER(o)", "EMAIL(e@x)",
             "PICTUREFILE(p.jpg)", "COMMENTFILE(c.odt)", "CUSTOM(1|one,two)", "CUSTOM(20|twenty)",
             "BIRTH(31|12|-5)"})},
      {"Greek in code page 1253",
       [](PERSONDATA& p) {
         p.NAME = cp("Νίκος");
         p.SURNAME = cp("Παπάς");
         p.AREA = cp("Ζάκυνθος ΐΰ");
       },
       "NAME(Νίκος)\r\nSURNAME(Παπάς)\r\nAREA(Ζάκυνθος ΐΰ)\r\nBIRTH(0|0|0)\r\n"_cp},
  };
  for (const Case& c : cases) {
    clear_person();
    c.fill(current_person());
    ASSERT_EQ(save_person("out.dat"), PersonSave::written) << c.what;
    EXPECT_EQ(get("out.dat"), c.expected) << c.what;
    EXPECT_EQ(current_person_file(), "out.dat") << c.what;
    EXPECT_EQ(person_save_notice(), "") << c.what;
    // Read back and saved again unchanged: the very same bytes.
    load_person("out.dat");
    ASSERT_EQ(save_person("again.dat"), PersonSave::written) << c.what;
    EXPECT_EQ(get("again.dat"), c.expected) << c.what;
  }
}

TEST_F(PersonFile, ACreatedPersonSavesItsLinesAndAnEmptyBirth) {
  put("p.dat", crlf({"CODE(7)", cp("NAME(Νίκος)"), cp("SURNAME(Παπάς)"), cp("COUNTRY(Ελλάδα)")}));
  load_person("p.dat");
  ASSERT_EQ(save_person("p.dat"), PersonSave::written);
  EXPECT_EQ(get("p.dat"),
            crlf({"CODE(7)", cp("NAME(Νίκος)"), cp("SURNAME(Παπάς)"), cp("COUNTRY(Ελλάδα)"), "BIRTH(0|0|0)"}));
  // Nothing but the person file is left in the folder.
  int files = 0;
  for (auto& e : fs::directory_iterator(folder / "Database")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(PersonFile, ValuesTheFileCannotHoldAreRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    void (*spoil)(PERSONDATA&);
    std::vector<std::string> named;  // UTF-8 pieces the notice must hold
  };
  set_custom_field_count(3);
  const std::vector<Case> cases = {
      {"a parenthesis in a name", [](PERSONDATA& p) { p.NAME = "An(na"; }, {"( "}},
      {"a closing one in the comments", [](PERSONDATA& p) { p.OTHER = "x)"; }, {" )"}},
      {"a bar in a custom value", [](PERSONDATA& p) { p.CUSTOM[1][2] = "a|b"; }, {" |"}},
      {"a bar in a custom value beyond the count", [](PERSONDATA& p) { p.CUSTOM[1][10] = "a|b"; }, {" |"}},
      {"a comma in the surname", [](PERSONDATA& p) { p.SURNAME = "Bee, Jr"; }, {",", "επώνυμο"}},
      {"a line break pasted into the address", [](PERSONDATA& p) { p.ADDRESS = "Main 1\r\nCorfu"; },
       {"αλλαγή γραμμής"}},
      {"a tab in the e-mail", [](PERSONDATA& p) { p.EMAIL = "a\tb"; }, {"στηλοθέτη"}},
      {"1001 characters", [](PERSONDATA& p) { p.AREA = std::string(1001, 'x'); }, {"1000", "Διορθώστε το "}},
      {"1001 characters and a bar", [](PERSONDATA& p) { p.AREA = std::string(1001, '|'); },
       {"1000", " |", "Διορθώστε τα "}},
      {"an emoticon with parentheses", [](PERSONDATA& p) { p.EMOTICON = ":-)"; }, {" )"}},
  };
  const std::string old = crlf({"NAME(Anna)", "CUSTOM(3|kept)", "BIRTH(1|2|3)"});
  for (const Case& c : cases) {
    put("p.dat", old);
    load_person("p.dat");
    c.spoil(current_person());
    const std::string typed = describe(current_person());
    EXPECT_NE(person_values_problem(), "") << c.what;
    EXPECT_EQ(save_person("p.dat"), PersonSave::refused) << c.what;
    EXPECT_EQ(get("p.dat"), old) << c.what;
    EXPECT_EQ(describe(current_person()), typed) << c.what;  // the typed text stays
    std::string notice = host::cp1253_to_utf8(person_save_notice());
    for (const std::string& piece : c.named) EXPECT_NE(notice.find(piece), std::string::npos) << c.what << ": " << notice;
  }
  // A comma outside the name and surname is no problem; 1000 characters fit.
  clear_person();
  current_person().AREA = std::string(1000, 'x');
  current_person().OTHER = "a, b";
  EXPECT_EQ(person_values_problem(), "");
  EXPECT_EQ(save_person("p.dat"), PersonSave::written);
  load_person("p.dat");
  EXPECT_EQ(current_person().AREA, std::string(1000, 'x'));
}

TEST_F(PersonFile, ASaveThatCannotWriteFailsAndChangesNothing) {
  put("p.dat", crlf({"NAME(Anna)"}));
  load_person("p.dat");
  current_person().NAME = "Changed";
  EXPECT_EQ(save_person(""), PersonSave::failed);  // no person file is current
  EXPECT_NE(person_save_notice(), "");
  EXPECT_EQ(save_person("..\\boot"), PersonSave::failed);
  write_bytes(db("map.map"), "p.dat\r\n");
  EXPECT_EQ(save_person("Map.map"), PersonSave::failed);  // the index is no person
  EXPECT_EQ(get("map.map"), "p.dat\r\n");
  EXPECT_FALSE(fs::exists(folder / "boot"));
  fs::create_directories(db("Sub"));
  EXPECT_EQ(save_person("Sub"), PersonSave::failed);  // a folder is no file
  EXPECT_TRUE(fs::is_directory(db("Sub")));
  EXPECT_EQ(current_person_file(), "p.dat");
  fs::remove_all(folder / "Database");
  EXPECT_EQ(save_person("p.dat"), PersonSave::failed);
  EXPECT_NE(host::cp1253_to_utf8(person_save_notice()).find("Database\\p.dat"), std::string::npos);
  EXPECT_EQ(current_person_file(), "p.dat");
  EXPECT_EQ(current_person().NAME, "Changed");
}

// ---------------------------------------------------------------- the search test

TEST_F(PersonFile, MatchesQueries) {
  struct Case {
    const char* what;
    void (*ask)(PERSONQUERY&);
    bool match;
  };
  set_custom_field_count(3);
  put("p.dat", crlf({"CODE(7)", cp("NAME(νίκος)"), cp("SURNAME(Παπαδόπουλος)"), cp("AREA(Κέρκυρα)"),
                     "TELEPHONE(2101234567)", "CELLPHONE(6971234567)", cp("PROFESSION(Γιατρός)"),
                     cp("COUNTRY(Ελλάδα)"), "CUSTOM(3|tennis,chess)", "CUSTOM(4|beyond)", "BIRTH(5|11|1970)"}));
  const std::vector<Case> cases = {
      {"all empty", [](PERSONQUERY&) {}, true},
      {"code", [](PERSONQUERY& q) { q.code = "7"; }, true},
      {"another code", [](PERSONQUERY& q) { q.code = "17"; }, false},
      {"name in capitals without accents", [](PERSONQUERY& q) { q.name = cp("ΝΙΚΟΣ"); }, true},
      {"name with a letter that sounds alike", [](PERSONQUERY& q) { q.name = cp("Νίκως"); }, true},
      {"a part of the name", [](PERSONQUERY& q) { q.name = cp("Νίκ"); }, false},
      {"surname", [](PERSONQUERY& q) { q.surname = cp("παπαδοπουλος"); }, true},
      {"day", [](PERSONQUERY& q) { q.day = "5"; }, true},
      {"day with a leading zero", [](PERSONQUERY& q) { q.day = "05"; }, false},
      {"month and year", [](PERSONQUERY& q) { q.month = "11"; q.year = "1970"; }, true},
      {"wrong year", [](PERSONQUERY& q) { q.year = "1971"; }, false},
      {"area", [](PERSONQUERY& q) { q.area = cp("ΚΕΡΚΥΡΑ"); }, true},
      {"telephone", [](PERSONQUERY& q) { q.telephone = "2101234567"; }, true},
      {"mobile as the telephone", [](PERSONQUERY& q) { q.telephone = "6971234567"; }, true},
      {"no such telephone", [](PERSONQUERY& q) { q.telephone = "000"; }, false},
      {"profession", [](PERSONQUERY& q) { q.profession = cp("γιατρος"); }, true},
      {"country takes no part", [](PERSONQUERY& q) { q.area = ""; q.code = ""; }, true},
      {"the second custom item", [](PERSONQUERY& q) { q.custom[2] = "chess"; }, true},
      {"the whole custom value", [](PERSONQUERY& q) { q.custom[2] = "tennis,chess"; }, false},
      {"a custom item with a blank", [](PERSONQUERY& q) { q.custom[2] = " chess"; }, false},
      {"an empty custom value fails", [](PERSONQUERY& q) { q.custom[0] = "x"; }, false},
      {"a category beyond the count is not tested", [](PERSONQUERY& q) { q.custom[3] = "nothing"; }, true},
      {"every test must pass", [](PERSONQUERY& q) { q.name = cp("Νίκος"); q.day = "6"; }, false},
  };
  load_person("p.dat");
  for (const Case& c : cases) {
    PERSONQUERY q;
    c.ask(q);
    EXPECT_EQ(person_matches(q), c.match) << c.what;
  }
  // A person without a birth date matches the day 0.
  put("q.dat", crlf({"NAME(x)"}));
  load_person("q.dat");
  PERSONQUERY q;
  q.day = "0";
  EXPECT_TRUE(person_matches(q));
}

// ---------------------------------------------------------------- categories and fields

TEST_F(PersonFile, CategoriesAndTheirClamps) {
  EXPECT_EQ(custom_field_count(), 0);
  struct {
    int in, out;
  } counts[] = {{25, 20}, {-3, 0}, {0, 0}, {7, 7}, {20, 20}};
  for (auto c : counts) {
    set_custom_field_count(c.in);
    EXPECT_EQ(custom_field_count(), c.out) << c.in;
  }
  set_custom_category(0, "first");
  set_custom_category(21, "last");
  set_custom_category(5, cp("Χόμπι"));
  EXPECT_EQ(custom_category(1), "first");
  EXPECT_EQ(custom_category(-4), "first");
  EXPECT_EQ(custom_category(20), "last");
  EXPECT_EQ(custom_category(99), "last");
  EXPECT_EQ(custom_category(5), cp("Χόμπι"));
  // The names and the count survive clearing and loading.
  put("p.dat", crlf({"CUSTOM(5|x)"}));
  load_person("p.dat");
  clear_person();
  load_person("missing.dat");
  EXPECT_EQ(custom_category(5), cp("Χόμπι"));
  EXPECT_EQ(custom_field_count(), 20);
}

TEST_F(PersonFile, FieldsByNumber) {
  put("p.dat", crlf({"CODE(1)", "NAME(2)", "SURNAME(3)", "ADDRESS(4)", "AREA(5)", "PROFESSION(6)", "COUNTRY(7)",
                     "AREACODE(8)", "TELEPHONE(t)"}));
  load_person("p.dat");
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(person_field(n), std::to_string(n));
  EXPECT_EQ(person_field(0), "p.dat");
  EXPECT_EQ(person_field(9), "p.dat");
  EXPECT_EQ(person_field(10), "");
  EXPECT_EQ(person_field(-1), "");
}

// ---------------------------------------------------------------- the Open Person window

TEST_F(PersonFile, TheWindowShowsTheRecordAndGivesItBack) {
  const char* boxes[] = {"name",      "surname",      "address",      "area",        "profession", "country",
                         "areacode",  "telephone",    "cellphone",    "email",       "other",      "imerominia_d",
                         "imerominia_m", "imerominia_y", "cust(1",    "cust(2"};
  create_object("code", "label", "", "no", "", "", 100, 45, 0, 0);
  for (const char* b : boxes) create_object(b, "textbox", "", "no", "", "", 100, 60, 300, 0);
  set_custom_field_count(3);  // category 3 has no box on this form
  put("p.dat", crlf({"CODE(9)", cp("NAME(Άννα)"), "SURNAME(Bee)", "EMOTICON(smile)", "PICTUREFILE(me.jpg)",
                     "CUSTOM(1|one)", "CUSTOM(3|three)", "CUSTOM(7|seven)", "BIRTH(5|-1|1980)"}));
  load_person("p.dat");
  show_person_in_window();
  EXPECT_EQ(object_value("code"), "9");
  EXPECT_EQ(object_value("name"), cp("Άννα"));
  EXPECT_EQ(object_value("surname"), "Bee");
  EXPECT_EQ(object_value("address"), "");
  EXPECT_EQ(object_value("imerominia_d"), "5");
  EXPECT_EQ(object_value("imerominia_m"), "-1");
  EXPECT_EQ(object_value("imerominia_y"), "1980");
  EXPECT_EQ(object_value("cust(1"), "one");
  EXPECT_EQ(object_value("cust(2"), "");

  // The user types; the code label cannot change.
  set_object_property("name", "VALUE", "Anna", 0);
  set_object_property("area", "VALUE", "Corfu", 0);
  set_object_property("imerominia_d", "VALUE", "x", 0);
  set_object_property("imerominia_m", "VALUE", " 7", 0);
  set_object_property("cust(1", "VALUE", "uno", 0);
  set_object_property("cust(2", "VALUE", "due", 0);
  read_person_from_window();
  const PERSONDATA& p = current_person();
  EXPECT_EQ(p.CODE, "9");
  EXPECT_EQ(p.NAME, "Anna");
  EXPECT_EQ(p.AREA, "Corfu");
  EXPECT_EQ(p.BIRTH[0], 0);
  EXPECT_EQ(p.BIRTH[1], 7);
  EXPECT_EQ(p.BIRTH[2], 1980);
  EXPECT_EQ(p.CUSTOM[1][0], "uno");
  EXPECT_EQ(p.CUSTOM[1][1], "due");
  EXPECT_EQ(p.CUSTOM[1][2], "three");  // no box: kept
  EXPECT_EQ(p.CUSTOM[1][6], "seven");  // beyond the count: kept
  EXPECT_EQ(p.EMOTICON, "smile");
  EXPECT_EQ(p.PERSONFILE, "p.dat");
  ASSERT_EQ(save_person(current_person_file()), PersonSave::written);
  EXPECT_EQ(get("p.dat"), crlf({"CODE(9)", "NAME(Anna)", "SURNAME(Bee)", "AREA(Corfu)", "EMOTICON(smile)",
                                "PICTUREFILE(me.jpg)", "CUSTOM(1|uno)", "CUSTOM(2|due)", "CUSTOM(3|three)",
                                "CUSTOM(7|seven)", "BIRTH(0|7|1980)"}));
}

}  // namespace
}  // namespace persons_test
