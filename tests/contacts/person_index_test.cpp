// The persons index, the codes, the first-run check, creating and deleting
// persons.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "contacts/program.h"
#include "gui/painters.h"
#include "person_screens_fixture.h"
#include "persons_fixture.h"
#include "refusing_files.h"
#include "tests/platform/line_ends.h"

namespace persons_test {
namespace {

class PersonIndex : public PersonsTest {
 protected:
  void TearDown() override {
    refusing_files::refuse_nothing();
    PersonsTest::TearDown();
  }
  // The boxes shown so far, as "caption|text|buttons|icon" in UTF-8.
  static std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const std::string& l : boxes()) out.push_back(l);
    return out;
  }
  static bool box_says(const std::string& line, const std::string& utf8_piece) {
    return line.find(utf8_piece) != std::string::npos;
  }
  std::string index() const { return get("map.map"); }
  std::string codes() const { return read_bytes(folder / "database.dat"); }
};

const char* const FIRST_MESSAGE = "Τα πεδία όνομα και επίθετο δεν μπορούν να είναι κενά";
const char* const SECOND_MESSAGE =
    "Απαγορεύεται η χρήση των χαρακτήρων / \\\\ * ? : \\\" > < | στο όνομα και το επώνυμο!\\nΑφαιρέστε τους για να "
    "γίνει η καταχώρηση.\\nTip: Σε περιπτώσεις όπως πχ Κων/νος γράψτε Κωνσταντίνος..";

// ---------------------------------------------------------------- codes

TEST_F(PersonIndex, CodesFromTheStoredOne) {
  struct Case {
    const char* what;
    bool present;
    std::string bytes;
    int next;
  };
  const std::vector<Case> cases = {
      {"missing", false, "", 1},
      {"0", true, "0\r\n", 1},
      {"41", true, "41\r\n", 42},
      {"-5", true, "-5\r\n", 1},
      {"blanks and line ends first, no line end after", true, " \r\n\t 41", 42},
      {"a second word is not read", true, "41 junk\r\n", 42},
      {"the last code there is", true, "2147483646\r\n", 2147483647},
      {"empty: damaged", true, "", 0},
      {"only blanks: damaged", true, " \r\n", 0},
      {"a word: damaged", true, "abc\r\n", 0},
      {"digits and letters: damaged", true, "12abc\r\n", 0},
      {"a sign alone: damaged", true, "-\r\n", 0},
      {"past the last code: damaged", true, "2147483647\r\n", 0},
      {"far past 32 bits: damaged", true, "99999999999999999999\r\n", 0},
  };
  for (const Case& c : cases) {
    fs::remove(folder / "database.dat");
    if (c.present) write_bytes(folder / "database.dat", c.bytes);
    EXPECT_EQ(next_person_code(), c.next) << c.what;
  }
}

TEST_F(PersonIndex, ADamagedCodesFileRefusesTheNewPersonWithABoxNamingIt) {
  write_bytes(db("map.map"), "");
  for (const char* damaged : {"", "x1\r\n"}) {
    host::transcript_clear();
    write_bytes(folder / "database.dat", damaged);
    answers("ok");
    EXPECT_FALSE(create_person("1", "Anna", "Bee"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(box_says(shown()[0], "database.dat")) << shown()[0];
    EXPECT_EQ(index(), "");
    EXPECT_FALSE(fs::exists(db("anna_bee_1.dat")));
    EXPECT_EQ(codes(), damaged);
  }
}

TEST_F(PersonIndex, CommitWritesTheCodeTheNewPersonGot) {
  write_bytes(db("map.map"), "");
  write_bytes(folder / "database.dat", "41\r\n");
  int code = next_person_code();
  ASSERT_TRUE(create_person(std::to_string(code), "Anna", "Bee"));
  EXPECT_EQ(commit_person_code(), 42);
  EXPECT_EQ(codes(), "42\r\n");
  EXPECT_EQ(index(), "anna_bee_42.dat\r\n");
  EXPECT_EQ(get("anna_bee_42.dat"), crlf({"CODE(42)", "NAME(Anna)", "SURNAME(Bee)", cp("COUNTRY(Ελλάδα)")}));
  EXPECT_EQ(next_person_code(), 43);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(PersonIndex, ACodeThatCannotBeStoredRefusesTheCreation) {
  write_bytes(db("map.map"), "old_one_1.dat\r\n");
  write_bytes(folder / "database.dat", "1\r\n");
  refusing_files::refuse_rename_onto("database.dat");
  answers("ok");
  EXPECT_FALSE(create_person("2", "Anna", "Bee"));
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_TRUE(box_says(shown()[0], "database.dat")) << shown()[0];
  EXPECT_EQ(index(), "old_one_1.dat\r\n");
  EXPECT_FALSE(fs::exists(db("anna_bee_2.dat")));
  EXPECT_EQ(codes(), "1\r\n");
  EXPECT_EQ(last_created_person_file(), "");
}

TEST_F(PersonIndex, TheCodeIsStoredBeforeThePersonFileIsMade) {
  // The person file cannot be made: its code is spent all the same, so a
  // stop between the two never leaves a file whose code comes again.
  write_bytes(db("map.map"), "");
  write_bytes(folder / "database.dat", "41\r\n");
  refusing_files::refuse_rename_onto("anna_bee_42.dat");
  EXPECT_FALSE(create_person("42", "Anna", "Bee"));
  EXPECT_FALSE(fs::exists(db("anna_bee_42.dat")));
  EXPECT_EQ(codes(), "42\r\n");
  EXPECT_EQ(next_person_code(), 43);
  refusing_files::refuse_nothing();

  // The commit after a creation answers the code the creation stored and
  // writes nothing more; a stored code is never set back by a lower one.
  ASSERT_TRUE(create_person("43", "Anna", "Bee"));
  EXPECT_EQ(codes(), "43\r\n");
  EXPECT_EQ(commit_person_code(), 43);
  EXPECT_EQ(codes(), "43\r\n");
  ASSERT_TRUE(create_person("5", "Old", "Code"));
  EXPECT_EQ(codes(), "43\r\n");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(PersonIndex, WhenNoCodeIsLeftTheCreationIsRefusedWithABoxSayingSo) {
  write_bytes(db("map.map"), "");
  write_bytes(folder / "database.dat", "2147483647\r\n");
  for (const char* code : {"0", "2147483648"}) {
    host::transcript_clear();
    answers("ok");
    EXPECT_FALSE(create_person(code, "Anna", "Bee")) << code;
    ASSERT_EQ(shown().size(), 1u) << code;
    EXPECT_TRUE(box_says(shown()[0], "Δεν έμεινε ελεύθερος κωδικός καταχώρησης")) << shown()[0];
    EXPECT_TRUE(box_says(shown()[0], "caption=\" \"") && box_says(shown()[0], "buttons=OK icon=I")) << shown()[0];
    EXPECT_EQ(index(), "") << code;
    EXPECT_EQ(codes(), "2147483647\r\n") << code;
  }
  int files = 0;
  for (auto& e : fs::directory_iterator(folder / "Database")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // the index alone
}

// ---------------------------------------------------------------- the first-run check

TEST_F(PersonIndex, FirstRunYesMakesTheIndexAndTheCodes) {
  write_bytes(db("empty.txt"), "");
  answers("yes");
  check_database_map();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0],
            "box caption=\"No Database Map\" text=\"No contacts map was found..\\nIs this the first run of the program "
            "on this machine?\" buttons=YES/NO icon=? answer=yes");
  EXPECT_TRUE(fs::exists(db("map.map")));
  EXPECT_EQ(index(), "");
  EXPECT_EQ(codes(), "0\r\n");
  EXPECT_FALSE(fs::exists(db("empty.txt")));
  EXPECT_EQ(next_person_code(), 1);
}

TEST_F(PersonIndex, FirstRunYesKeepsAValidCodesFileAndReplacesADamagedOne) {
  write_bytes(folder / "database.dat", "17\r\n");
  answers("yes");
  check_database_map();
  EXPECT_EQ(codes(), "17\r\n");
  fs::remove(db("map.map"));
  write_bytes(folder / "database.dat", "junk");
  answers("yes");
  check_database_map();
  EXPECT_EQ(codes(), "0\r\n");
}

TEST_F(PersonIndex, FirstRunNoCreatesNothing) {
  write_bytes(db("empty.txt"), "");
  answers("no");
  check_database_map();
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_FALSE(fs::exists(db("map.map")));
  EXPECT_FALSE(fs::exists(folder / "database.dat"));
  EXPECT_TRUE(fs::exists(db("empty.txt")));
}

// Something at the index's name that cannot be read is the user's index:
// its "File Error 5" box, no first-run question, nothing made or erased.
// (The same for a file without the read right is a test of a real run as
// an unprivileged user.)
TEST_F(PersonIndex, AnIndexThatIsThereButCannotBeReadAsksNothingAndIsNeverMadeAnew) {
  std::string expected_path = host::transcript_quote(program_folder() + "Database\\map.map");
  expected_path = expected_path.substr(1, expected_path.size() - 2);
  struct Case {
    const char* what;
    std::function<void()> put;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(db("map.map").c_str(), 0644), 0); }},
      {"a folder", [&] { fs::create_directories(db("map.map") / "inner"); }},
      {"a link that leads nowhere", [&] { fs::create_symlink(folder / "gone.map", db("map.map")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::transcript_clear();
    fs::remove_all(db("map.map"));
    write_bytes(db("empty.txt"), "");
    c.put();
    const fs::file_type kind = fs::symlink_status(db("map.map")).type();
    answers("ok");
    check_database_map();
    EXPECT_EQ(shown(), std::vector<std::string>{"box caption=\" \" text=\"File Error 5 ( `" + expected_path +
                                                "` )\" buttons=OK icon=none answer=ok"});
    EXPECT_EQ(fs::symlink_status(db("map.map")).type(), kind);
    EXPECT_FALSE(fs::exists(folder / "database.dat"));
    EXPECT_TRUE(fs::exists(db("empty.txt")));
  }
  fs::remove_all(db("map.map"));
}

TEST_F(PersonIndex, FirstRunWithoutTheDatabaseFolderTellsAndGoesOn) {
  fs::remove_all(folder / "Database");
  answers("yes ok");
  check_database_map();
  auto b = shown();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1], "box caption=\"Πρόβλημα\" text=\"Δεν ήταν δυνατή η δημιουργία του Database\\\\map.map\" "
                  "buttons=OK icon=none answer=ok");
  EXPECT_EQ(codes(), "0\r\n");
  EXPECT_FALSE(fs::exists(folder / "Database"));  // no program creates folders
}

TEST_F(PersonIndex, FirstRunTellsEachStepThatFails) {
  write_bytes(db("empty.txt"), "");
  fs::create_directories(folder / "database.dat");  // a folder is no file
  refusing_files::refuse_remove("empty.txt");
  answers("yes ok ok");
  check_database_map();
  auto b = shown();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_TRUE(box_says(b[1], "Δεν ήταν δυνατή η δημιουργία του database.dat")) << b[1];
  EXPECT_TRUE(box_says(b[2], "Δεν ήταν δυνατή η διαγραφή του Database\\\\empty.txt")) << b[2];
  EXPECT_TRUE(fs::exists(db("map.map")));
  EXPECT_TRUE(fs::exists(db("empty.txt")));
}

TEST_F(PersonIndex, AnIndexThereAlreadyAsksNothing) {
  write_bytes(db("map.map"), "a_b_3.dat\r\n");
  write_bytes(folder / "database.dat", "3\r\n");
  write_bytes(db("empty.txt"), "");
  check_database_map();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(index(), "a_b_3.dat\r\n");
  EXPECT_EQ(codes(), "3\r\n");
  EXPECT_TRUE(fs::exists(db("empty.txt")));
}

TEST_F(PersonIndex, AListedCodeAboveTheStoredOneIsCommittedAtStart) {
  struct Case {
    const char* what;
    bool present;
    std::string stored;
    std::string index;
    std::string after;  // "" : as before
    std::vector<std::string> missing = {};  // listed lines left without their file
  };
  const std::vector<Case> cases = {
      {"the codes file set back", true, "6\r\n", "a_b_5.dat\r\nnikos_papas_7.dat\r\n", "7\r\n"},
      {"codes in step", true, "7\r\n", "a_b_5.dat\r\nnikos_papas_7.dat\r\n", ""},
      {"the stored code above every listed one", true, "9\r\n", "a_b_5.DAT\r\n", ""},
      {"a missing codes file", false, "", "a_b_12.DAT\r\n", "12\r\n"},
      {"a damaged codes file is left to the creation's box", true, "x", "a_b_12.dat\r\n", ""},
      {"names that carry no code", true, "1\r\n", "a_b.dat\r\nab_9x.dat\r\n_.dat\r\nzz_99999999999.dat\r\n", ""},
      {"names without an underscore carry no code", true, "1\r\n", "41.dat\r\nkid41.dat\r\nkid-41.dat\r\n", ""},
      {"a line without its file raises nothing", true, "3\r\n", "a_b_3.dat\r\njunk_2147483647.dat\r\n", "",
       {"junk_2147483647.dat"}},
      {"only the lines whose file is there count", true, "3\r\n", "a_b_5.dat\r\nc_d_9.dat\r\n", "5\r\n",
       {"c_d_9.dat"}},
      {"a folder is no person file", true, "3\r\n", "a_b_3.dat\r\nfolder_99.dat\r\n", "", {"folder_99.dat"}},
      {"a code of ten digits, the last there is", true, "3\r\n", "a_b_3.dat\r\nc_d_2147483647.dat\r\n",
       "2147483647\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder / "Database");
    fs::create_directories(folder / "Database");
    fs::remove(folder / "database.dat");
    if (c.present) write_bytes(folder / "database.dat", c.stored);
    write_bytes(db("map.map"), c.index);
    // Every listed person has its file, unless the case leaves it out.
    for (std::size_t at = 0; at < c.index.size();) {
      std::size_t end = c.index.find("\r\n", at);
      const std::string line = c.index.substr(at, end - at);
      at = end + 2;
      if (std::find(c.missing.begin(), c.missing.end(), line) == c.missing.end()) put(line, "CODE(1)\r\n");
    }
    if (c.index.find("folder_99.dat") != std::string::npos) fs::create_directories(db("folder_99.dat"));
    check_database_map();
    if (c.after.empty()) {
      EXPECT_EQ(fs::exists(folder / "database.dat"), c.present) << c.what;
      if (c.present) {
        EXPECT_EQ(codes(), c.stored) << c.what;
      }
    } else {
      EXPECT_EQ(codes(), c.after) << c.what;
    }
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(PersonIndex, TheStartUpCheckOpensOnlyTheFilesOfCodesAboveTheStoredOne) {
  // Many persons, the stored code the last one's: only the lines whose code
  // could raise it have their files looked at, and one above it, whose file
  // is there, still raises it.
  std::string lines;
  for (int i = 1; i <= 300; ++i) {
    const std::string file = "p_q_" + std::to_string(i) + ".dat";
    put(file, "CODE(1)\r\n");
    lines += file + "\r\n";
  }
  write_bytes(folder / "database.dat", "300\r\n");
  write_bytes(db("map.map"), lines);
  const long before = refusing_files::fopen_calls();
  check_database_map();
  EXPECT_EQ(codes(), "300\r\n");
  EXPECT_LE(refusing_files::fopen_calls() - before, 4) << "the index, the codes file";

  put("p_q_301.dat", "CODE(1)\r\n");
  write_bytes(db("map.map"), lines + "p_q_301.dat\r\n");
  const long again = refusing_files::fopen_calls();
  check_database_map();
  EXPECT_EQ(codes(), "301\r\n");
  EXPECT_LE(refusing_files::fopen_calls() - again, 8) << "the index, the codes file, one person file, the write";
  EXPECT_TRUE(boxes().empty());
}

// ---------------------------------------------------------------- creating

TEST_F(PersonIndex, PersonFileNames) {
  EXPECT_EQ(person_file_name("7", cp("Νίκος"), cp("Παπάς")), "nikos_papas_7.dat");
  EXPECT_EQ(person_file_name("12", "Anna", "BEE"), "anna_bee_12.dat");
  EXPECT_EQ(person_file_name("3", cp("Θεόδωρος"), cp("Ψαρρός")), "8eodwros_psarros_3.dat");
}

TEST_F(PersonIndex, CreatePersonChecksWritesAndLists) {
  struct Case {
    const char* what;
    std::string code, name, surname;  // code page 1253
    bool created;
    std::string box;   // a UTF-8 piece of the one box shown, "" for none
    std::string file;  // the file made and listed
  };
  const std::vector<Case> cases = {
      {"a Greek name to its Latin file name", "7", cp("Νίκος"), cp("Παπάς"), true, "", "nikos_papas_7.dat"},
      {"Latin letters become small", "8", "Anna", "BEE", true, "", "anna_bee_8.dat"},
      {"three letters are enough", "9", cp("Ανν"), "Bee", true, "", cp("ann_bee_9.dat")},
      {"a two-letter surname", "7", cp("Νίκος"), cp("Πα"), false, FIRST_MESSAGE, ""},
      {"a two-letter name", "7", "An", "Bee", false, FIRST_MESSAGE, ""},
      {"an empty code", "", "Anna", "Bee", false, FIRST_MESSAGE, ""},
      {"a slash", "7", cp("Κων/νος"), cp("Παπάς"), false, SECOND_MESSAGE, ""},
      {"a backslash in the surname", "7", "Anna", "B\\ee", false, SECOND_MESSAGE, ""},
      {"a double quote", "7", "An\"na", "Bee", false, SECOND_MESSAGE, ""},
      {"a colon", "7", "Anna", "Bee:", false, SECOND_MESSAGE, ""},
      {"an opening parenthesis", "7", "An(na", "Bee", false, "χαρακτήρων ( στο όνομα", ""},
      {"a comma", "7", "Anna", "Bee, Jr", false, "χαρακτήρων , στο όνομα", ""},
      {"a leading dot", "7", ".Anna", "Bee", false, "τελεία", ""},
      {"a pasted CR LF", "7", "Anna\r\n", "Bee", false, "αλλαγή γραμμής", ""},
      {"a file name past 255 bytes", "7", std::string(200, 'a'), std::string(60, 'b'), false, "πολύ μεγάλα", ""},
      {"a name that holds a space", "10", cp("Άννα Μαρία"), cp("Παπάς"), true, "", "anna maria_papas_10.dat"},
      {"a file name of 255 bytes", "7", std::string(200, 'a'), std::string(48, 'b'), true, "",
       std::string(200, 'a') + "_" + std::string(48, 'b') + "_7.dat"},
      {"a file name of 256 bytes", "7", std::string(200, 'a'), std::string(49, 'b'), false, "πολύ μεγάλα", ""},
      // "€" is one byte in the code page and three on disk.
      {"253 bytes in the code page, 255 on disk", "7", std::string(197, 'a') + cp("€"), std::string(48, 'b'), true, "",
       std::string(197, 'a') + cp("€") + "_" + std::string(48, 'b') + "_7.dat"},
      {"254 bytes in the code page, 256 on disk", "7", std::string(197, 'a') + cp("€"), std::string(49, 'b'), false,
       "πολύ μεγάλα", ""},
      {"a code that is no number", "7/..", "Anna", "Bee", false, "", ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder / "Database");
    fs::create_directories(folder / "Database");
    write_bytes(db("map.map"), "first_one_1.dat\r\n");
    host::transcript_clear();
    if (!c.box.empty()) answers("ok");
    person_index_reset();
    EXPECT_EQ(create_person(c.code, c.name, c.surname), c.created) << c.what;
    auto b = shown();
    if (c.box.empty()) {
      EXPECT_TRUE(b.empty()) << c.what;
    } else {
      ASSERT_EQ(b.size(), 1u) << c.what;
      EXPECT_TRUE(box_says(b[0], c.box)) << c.what << ": " << b[0];
      EXPECT_TRUE(box_says(b[0], "caption=\" \"") && box_says(b[0], "buttons=OK icon=I")) << c.what << b[0];
    }
    if (c.created) {
      EXPECT_EQ(get(host::cp1253_to_utf8(c.file)), crlf({"CODE(" + c.code + ")", "NAME(" + c.name + ")", "SURNAME(" + c.surname + ")",
                                   cp("COUNTRY(Ελλάδα)")}))
          << c.what;
      EXPECT_EQ(index(), "first_one_1.dat\r\n" + c.file + "\r\n") << c.what;
      EXPECT_EQ(last_created_person_file(), c.file) << c.what;
    } else {
      EXPECT_EQ(index(), "first_one_1.dat\r\n") << c.what;
      EXPECT_EQ(last_created_person_file(), "") << c.what;
      int files = 0;
      for (auto& e : fs::directory_iterator(folder / "Database")) files += e.is_regular_file();
      EXPECT_EQ(files, 1) << c.what;  // the index alone
    }
  }
}

TEST_F(PersonIndex, NoPersonIsOverwrittenByANewOne) {
  write_bytes(db("map.map"), "nikos_papas_7.dat\r\n");
  const std::string someone = crlf({"CODE(7)", cp("NAME(Νίκος)"), cp("SURNAME(Παπάς)"), "TELEPHONE(21)"});
  put("nikos_papas_7.dat", someone);
  answers("ok");
  EXPECT_FALSE(create_person("7", cp("Νίκος"), cp("Παπάς")));
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_TRUE(box_says(shown()[0], "nikos_papas_7.dat")) << shown()[0];
  EXPECT_EQ(get("nikos_papas_7.dat"), someone);
  EXPECT_EQ(index(), "nikos_papas_7.dat\r\n");

  // Even unlisted, a person file that holds more than a creation writes stays.
  write_bytes(db("map.map"), "");
  host::transcript_clear();
  answers("ok");
  EXPECT_FALSE(create_person("7", cp("Νίκος"), cp("Παπάς")));
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(get("nikos_papas_7.dat"), someone);
  EXPECT_EQ(index(), "");

  // The four lines of this very creation, listed already: a second person of
  // that name and code would share one file.
  const std::string created = crlf({"CODE(7)", cp("NAME(Νίκος)"), cp("SURNAME(Παπάς)"), cp("COUNTRY(Ελλάδα)")});
  put("nikos_papas_7.dat", created);
  write_bytes(db("map.map"), "NIKOS_PAPAS_7.DAT\r\n");
  host::transcript_clear();
  answers("ok");
  EXPECT_FALSE(create_person("7", cp("Νίκος"), cp("Παπάς")));
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(index(), "NIKOS_PAPAS_7.DAT\r\n");
}

TEST_F(PersonIndex, TheFileOfAStoppedCreationIsListedByTheNextOne) {
  const std::string created = crlf({"CODE(7)", cp("NAME(Νίκος)"), cp("SURNAME(Παπάς)"), cp("COUNTRY(Ελλάδα)")});
  put("nikos_papas_7.dat", created);
  write_bytes(db("map.map"), "a_b_6.dat");  // and a last line without its line end
  EXPECT_TRUE(create_person("7", cp("Νίκος"), cp("Παπάς")));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(get("nikos_papas_7.dat"), created);
  EXPECT_EQ(index(), "a_b_6.dat\r\nnikos_papas_7.dat\r\n");

  // A listed person whose file name differs only in case, with a file of
  // its own, is another person: the stopped creation's file is still unlisted.
  fs::remove(db("nikos_papas_7.dat"));
  put("nikos_papas_7.dat", created);
  put("NIKOS_PAPAS_7.dat", crlf({"CODE(7)", "NAME(NIKOS)", "SURNAME(PAPAS)"}));
  write_bytes(db("map.map"), "NIKOS_PAPAS_7.dat\r\n");
  EXPECT_TRUE(create_person("7", cp("Νίκος"), cp("Παπάς")));
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(index(), "NIKOS_PAPAS_7.dat\r\nnikos_papas_7.dat\r\n");
  EXPECT_EQ(get("NIKOS_PAPAS_7.dat"), crlf({"CODE(7)", "NAME(NIKOS)", "SURNAME(PAPAS)"}));
}

TEST_F(PersonIndex, TheNewLineOfTheIndexIsALineOfItsOwn) {
  struct Case {
    const char* what;
    std::string before, after;
  };
  const std::vector<Case> cases = {
      {"an empty index", "", "anna_bee_8.dat\r\n"},
      {"whole lines", "a_b_6.dat\r\n", "a_b_6.dat\r\nanna_bee_8.dat\r\n"},
      {"a last line without its line end", "a_b_6.dat", "a_b_6.dat\r\nanna_bee_8.dat\r\n"},
      {"a last line ending in CR alone gets its LF", "a_b_6.dat\r", "a_b_6.dat\r\nanna_bee_8.dat\r\n"},
      {"lines ending in CR alone stay as they are", "a_b_6.dat\rc_d_7.dat\r", "a_b_6.dat\rc_d_7.dat\r\nanna_bee_8.dat\r\n"},
      {"a last line ending in LF alone is a line", "a_b_6.dat\r\nc_d_7.dat\n", "a_b_6.dat\r\nc_d_7.dat\nanna_bee_8.dat\r\n"},
      {"an empty last line stays", "a_b_6.dat\r\n\r\n", "a_b_6.dat\r\n\r\nanna_bee_8.dat\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove(db("anna_bee_8.dat"));
    write_bytes(db("map.map"), c.before);
    EXPECT_TRUE(create_person("8", "Anna", "Bee")) << c.what;
    EXPECT_EQ(index(), c.after) << c.what;
  }
  EXPECT_TRUE(boxes().empty());
}

TEST_F(PersonIndex, WithoutAnIndexNothingIsCreated) {
  EXPECT_FALSE(create_person("1", "Anna", "Bee"));
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(fs::exists(db("anna_bee_1.dat")));
  EXPECT_FALSE(fs::exists(db("map.map")));
}

TEST_F(PersonIndex, AnIndexThatCannotBeWrittenTakesTheNewFileBack) {
  write_bytes(db("map.map"), "a_b_1.dat\r\n");
  refusing_files::refuse_rename_onto("map.map");
  EXPECT_FALSE(create_person("2", "Anna", "Bee"));
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(fs::exists(db("anna_bee_2.dat")));
  EXPECT_EQ(index(), "a_b_1.dat\r\n");
  EXPECT_EQ(last_created_person_file(), "");

  // When the new file cannot be taken back either, the user is told.
  refusing_files::refuse_remove("anna_bee_2.dat");
  answers("ok");
  EXPECT_FALSE(create_person("2", "Anna", "Bee"));
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_TRUE(box_says(shown()[0], "anna_bee_2.dat")) << shown()[0];
}

// ---------------------------------------------------------------- deleting

TEST_F(PersonIndex, DeletePersonRewritesTheIndexThenErasesTheFile) {
  struct Case {
    const char* what;
    std::string index, file, after;
    std::string disk = "";                 // the deleted person's file as the disk spells it, "" : as file
    std::vector<std::string> others = {};  // other persons' files, which stay
    // A line in a case of its own, which opens one of the files as the
    // disk finds it: the index after the delete when that file is the
    // deleted one ("after" is the index when it is another person's).
    std::string odd = "", after_when_odd_opens_it = "";
  };
  // Three twins; the index lists two of them as spelled and one in a case
  // that no file has. Each row deletes another twin, so the odd line opens
  // the deleted file in at most one of them, whichever twin the disk finds.
  const std::string twins_index = "alpha_one_1.dat\r\nALPHA_ONE_1.dat\r\naLPHA_oNE_1.dat\r\n";
  const std::vector<Case> cases = {
      {"one line", "a_a_1.dat\r\nb_b_2.dat\r\nc_c_3.dat\r\n", "b_b_2.dat", "a_a_1.dat\r\nc_c_3.dat\r\n"},
      {"a duplicate line goes too", "a_a_1.dat\r\nb_b_2.dat\r\na_a_1.dat\r\n", "a_a_1.dat", "b_b_2.dat\r\n"},
      {"a case variant without a file of its own", "A_A_1.DAT\r\nb_b_2.dat\r\n", "a_a_1.dat", "b_b_2.dat\r\n"},
      {"LF lines become CR LF", "a_a_1.dat\nb_b_2.dat\nc_c_3.dat", "c_c_3.dat", "a_a_1.dat\r\nb_b_2.dat\r\n"},
      {"the last person", "a_a_1.dat\r\n", "a_a_1.dat", ""},
      {"a file not listed", "a_a_1.dat\r\n", "z_z_9.dat", "a_a_1.dat\r\n"},
      {"a case twin with its own file stays listed", "alpha_one_1.dat\r\nALPHA_ONE_1.dat\r\nb_b_2.dat\r\n",
       "alpha_one_1.dat", "ALPHA_ONE_1.dat\r\nb_b_2.dat\r\n", "", {"ALPHA_ONE_1.dat", "b_b_2.dat"}},
      {"the other twin", "alpha_one_1.dat\r\nALPHA_ONE_1.dat\r\nb_b_2.dat\r\n", "ALPHA_ONE_1.dat",
       "alpha_one_1.dat\r\nb_b_2.dat\r\n", "", {"alpha_one_1.dat", "b_b_2.dat"}},
      {"an index made on Windows: lines in other cases than the file", "A_A_1.DAT\r\nb_b_2.dat\r\na_a_1.dat\r\nA_a_1.dat\r\n",
       "A_A_1.DAT", "b_b_2.dat\r\n", "a_a_1.dat", {"b_b_2.dat"}},
      {"three twins, the line in a case of its own goes only with the file it opens", twins_index,
       "alpha_one_1.dat", "ALPHA_ONE_1.dat\r\naLPHA_oNE_1.dat\r\n", "", {"Alpha_One_1.dat", "ALPHA_ONE_1.dat"},
       "aLPHA_oNE_1.dat", "ALPHA_ONE_1.dat\r\n"},
      {"three twins, the unlisted one deleted", twins_index, "Alpha_One_1.dat", twins_index, "",
       {"alpha_one_1.dat", "ALPHA_ONE_1.dat"}, "aLPHA_oNE_1.dat", "alpha_one_1.dat\r\nALPHA_ONE_1.dat\r\n"},
      {"three twins, the capitals deleted", twins_index, "ALPHA_ONE_1.dat", "alpha_one_1.dat\r\naLPHA_oNE_1.dat\r\n",
       "", {"alpha_one_1.dat", "Alpha_One_1.dat"}, "aLPHA_oNE_1.dat", "alpha_one_1.dat\r\n"},
  };
  int odd_opened_another = 0;
  for (const Case& c : cases) {
    fs::remove_all(folder / "Database");
    fs::create_directories(folder / "Database");
    write_bytes(db("map.map"), c.index);
    const std::string disk = c.disk.empty() ? c.file : c.disk;
    put(disk, "CODE(1)\r\n");
    for (const std::string& o : c.others) put(o, "CODE(2)\r\n");
    std::string after = c.after;
    if (!c.odd.empty()) {
      // Where the odd line leads: the file that opening it reads (and a
      // save through it would write).
      std::string opened;
      ASSERT_TRUE(file_read_all(program_folder() + "Database\\" + c.odd, opened)) << c.what;
      if (opened == "CODE(1)\r\n") after = c.after_when_odd_opens_it;
      else ++odd_opened_another;
    }
    EXPECT_TRUE(delete_person(c.file)) << c.what;
    EXPECT_EQ(index(), after) << c.what;
    EXPECT_EQ(get("map2.map"), after) << c.what;
    EXPECT_FALSE(fs::exists(db(disk))) << c.what;
    for (const std::string& o : c.others) EXPECT_EQ(get(o), "CODE(2)\r\n") << c.what << ": " << o;
    if (!c.odd.empty() && after.find(c.odd) != std::string::npos) {
      // The line kept still opens its person.
      std::string opened;
      EXPECT_TRUE(file_read_all(program_folder() + "Database\\" + c.odd, opened)) << c.what;
      EXPECT_EQ(opened, "CODE(2)\r\n") << c.what;
    }
  }
  EXPECT_GE(odd_opened_another, 2) << "the odd line opens one twin of the three";
  EXPECT_TRUE(boxes().empty());
}

// "map2.map" and "empty.txt" are the program's own scratch files: whatever
// stands at their names in place of a file of their own (a link to a file
// outside, one that leads nowhere, a hard link to a file outside, a FIFO)
// never stops a delete or the first run, and nothing outside changes.
TEST_F(PersonIndex, TheScratchFilesTakeThePlaceOfALinkAtTheirNames) {
  enum Kind { kLinkToAFile, kLinkToNowhere, kHardLink, kFifo };
  const char* const titles[] = {"a link to a file outside", "a link that leads nowhere",
                                "a hard link to a file outside", "a FIFO"};
  const fs::path outside = folder.parent_path() / (folder.filename().string() + "_outside");
  auto put_at = [&](const fs::path& at, Kind kind) {
    fs::remove_all(outside);
    fs::create_directories(outside);
    write_bytes(outside / "users.dat", "the user's\r\n");
    fs::remove(at);
    switch (kind) {
      case kLinkToAFile: fs::create_symlink(outside / "users.dat", at); break;
      case kLinkToNowhere: fs::create_symlink(outside / "made_by_nobody", at); break;
      case kHardLink: fs::create_hard_link(outside / "users.dat", at); break;
      case kFifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
    }
  };
  auto outside_as_it_was = [&] {
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(outside)) there.push_back(e.path().filename().string());
    EXPECT_EQ(there, std::vector<std::string>{"users.dat"});
    EXPECT_EQ(read_bytes(outside / "users.dat"), "the user's\r\n");
  };
  for (Kind kind : {kLinkToAFile, kLinkToNowhere, kHardLink, kFifo}) {
    SCOPED_TRACE(titles[kind]);
    // a delete
    write_bytes(db("map.map"), "a_a_1.dat\r\nb_b_2.dat\r\n");
    put("a_a_1.dat", "CODE(1)\r\n");
    put_at(db("map2.map"), kind);
    EXPECT_TRUE(delete_person("a_a_1.dat"));
    EXPECT_EQ(index(), "b_b_2.dat\r\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(db("map2.map"))));
    EXPECT_EQ(get("map2.map"), "b_b_2.dat\r\n");
    EXPECT_FALSE(fs::exists(db("a_a_1.dat")));
    outside_as_it_was();
    // the first run
    fs::remove(db("map.map"));
    fs::remove(folder / "database.dat");
    put_at(db("empty.txt"), kind);
    answers("yes");
    check_database_map();
    EXPECT_EQ(index(), "");
    EXPECT_EQ(codes(), "0\r\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(db("empty.txt"))));
    outside_as_it_was();
    EXPECT_EQ(shown().size(), 1u) << "only the first run's question";
    host::transcript_clear();
  }
  fs::remove_all(outside);
}

// The index and "database.dat" written elsewhere, with any line ends: the
// stored code is read, the start-up check reads every line, a creation adds
// its line as a line of its own and a delete rewrites the rest with CR LF.
TEST_F(PersonIndex, TheIndexAndTheCodesFileTakeEveryLineEnd) {
  const std::vector<std::string> listed = {"a_a_1.dat", "b_b_2.dat", "c_c_9.dat"};
  for (const line_ends::Style& style : line_ends::styles()) {
    SCOPED_TRACE(style.name);
    fs::remove_all(folder / "Database");
    fs::create_directories(folder / "Database");
    write_bytes(folder / "database.dat", line_ends::joined({"", " ", "7"}, style));
    EXPECT_EQ(next_person_code(), 8);

    for (const std::string& f : listed) put(f, "CODE(1)\r\n");
    write_bytes(db("map.map"), line_ends::joined(listed, style));
    check_database_map();
    EXPECT_EQ(codes(), "9\r\n");

    ASSERT_TRUE(create_person("10", "Anna", "Bee"));
    std::string before = line_ends::joined(listed, style);
    if (before.back() == '\r') before += '\n';  // a last CR alone gets its LF
    EXPECT_EQ(index(), before + "anna_bee_10.dat\r\n");
    EXPECT_TRUE(delete_person("b_b_2.dat"));
    EXPECT_EQ(index(), "a_a_1.dat\r\nc_c_9.dat\r\nanna_bee_10.dat\r\n");
  }
  EXPECT_TRUE(boxes().empty());
}

// "database.dat" past its bound is damaged; an index with a line or a size
// past its bounds is not rewritten: a creation is refused and a delete
// tells the index's error, and both leave the index as it was.
TEST_F(PersonIndex, CodesFileAndIndexPastTheirBoundsAreNotTaken) {
  struct CodesCase {
    const char* what;
    std::int64_t blanks;
    int next;
  };
  for (const CodesCase& c : std::vector<CodesCase>{{"blanks up to the bound", MAX_CODES_FILE_BYTES - 4, 42},
                                                   {"one blank past the bound", MAX_CODES_FILE_BYTES - 3, 0}}) {
    write_bytes(folder / "database.dat", std::string(std::size_t(c.blanks), ' ') + "41\r\n");
    EXPECT_EQ(next_person_code(), c.next) << c.what;
  }
  ASSERT_TRUE(line_ends::write_endless((folder / "database.dat").string(), ""));
  EXPECT_EQ(next_person_code(), 0) << "zero bytes without end";

  struct IndexCase {
    const char* what;
    std::function<bool(const std::string&)> write;
    bool create;  // a creation is tried too (it reads the index as a delete does)
  };
  const std::string head = "a_a_1.dat\r\n";
  const std::vector<IndexCase> cases = {
      {"a line past the line bound",
       [&](const std::string& path) {
         return line_ends::write_with_zero_lines(path, head, std::int64_t(INDEX_BOUNDS.line_bytes) + 1, 1,
                                                 "b_b_2.dat\r\n");
       },
       true},
      {"a file past the file bound",
       [&](const std::string& path) {
         const std::int64_t line = std::int64_t(INDEX_BOUNDS.line_bytes) - 1;
         return line_ends::write_with_zero_lines(path, head, line, INDEX_BOUNDS.file_bytes / (line + 1) + 1,
                                                 "b_b_2.dat\r\n");
       },
       false},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.what);
    host::transcript_clear();
    write_bytes(folder / "database.dat", "2\r\n");
    put("a_a_1.dat", "CODE(1)\r\n");
    put("b_b_2.dat", "CODE(2)\r\n");
    ASSERT_TRUE(c.write(db("map.map").string()));
    const std::int64_t size = std::int64_t(fs::file_size(db("map.map")));
    if (c.create) {
      EXPECT_FALSE(create_person("3", "Anna", "Bee"));
      EXPECT_FALSE(fs::exists(db("anna_bee_3.dat")));
    }
    answers("ok");
    EXPECT_FALSE(delete_person("b_b_2.dat"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(box_says(shown()[0], "File Error 5")) << shown()[0];
    EXPECT_TRUE(fs::exists(db("b_b_2.dat")));
    EXPECT_EQ(std::int64_t(fs::file_size(db("map.map"))), size);
  }
}

TEST_F(PersonIndex, DeleteWithoutAnIndexTellsTheErrorNumber) {
  put("a_a_1.dat", "CODE(1)\r\n");
  answers("ok");
  EXPECT_FALSE(delete_person("a_a_1.dat"));
  ASSERT_EQ(shown().size(), 1u);
  std::string expected_path = host::transcript_quote(program_folder() + "Database\\map.map");
  expected_path = expected_path.substr(1, expected_path.size() - 2);
  EXPECT_EQ(shown()[0], "box caption=\" \" text=\"File Error 2 ( `" + expected_path + "` )\" buttons=OK icon=none answer=ok");
  EXPECT_TRUE(fs::exists(db("a_a_1.dat")));
  EXPECT_FALSE(fs::exists(db("map2.map")));
}

// A file that cannot be erased once the index no longer lists it waits in
// the delete's folder for the next start, never at its name (where it
// would be packed, and taken back as a cut creation); one that cannot be
// set aside keeps the person whole: the index is not rewritten first.
TEST_F(PersonIndex, AFileThatCannotBeErasedIsNoLongerListedAndTheProgramGoesOn) {
  write_bytes(db("map.map"), "a_a_1.dat\r\nb_b_2.dat\r\n");
  put("a_a_1.dat", "CODE(1)\r\n");
  refusing_files::refuse_remove("a_a_1.dat");
  EXPECT_TRUE(delete_person("a_a_1.dat"));
  EXPECT_EQ(index(), "b_b_2.dat\r\n");
  EXPECT_EQ(get("map2.map"), "b_b_2.dat\r\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(db("a_a_1.dat"))));
  EXPECT_TRUE(boxes().empty());
  // The next start, once the file can be erased.
  refusing_files::refuse_nothing();
  person_index_reset();
  check_database_map();
  EXPECT_FALSE(fs::exists(db(".deleting")));
  EXPECT_FALSE(fs::exists(db("a_a_1.dat")));
  EXPECT_EQ(index(), "b_b_2.dat\r\n");

  // The last person created, which cannot be set aside.
  write_bytes(db("map.map"), "");
  write_bytes(folder / "database.dat", "0\r\n");
  ASSERT_TRUE(create_person("1", "Kid", "Run"));
  const std::string bytes = get("kid_run_1.dat");
  refusing_files::refuse_rename_onto("/.deleting/kid_run_1.dat");
  answers("ok");
  EXPECT_FALSE(delete_person("kid_run_1.dat"));
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_TRUE(box_says(shown()[0], "Database\\\\.deleting")) << shown()[0];
  EXPECT_EQ(index(), "kid_run_1.dat\r\n");
  EXPECT_EQ(get("kid_run_1.dat"), bytes);
  EXPECT_FALSE(fs::exists(db(".deleting")));
}

TEST_F(PersonIndex, AnIndexThatCannotBeReplacedKeepsThePerson) {
  write_bytes(db("map.map"), "a_a_1.dat\r\nb_b_2.dat\r\n");
  put("a_a_1.dat", "CODE(1)\r\n");
  refusing_files::refuse_rename_onto("map.map");
  EXPECT_FALSE(delete_person("a_a_1.dat"));
  EXPECT_EQ(index(), "a_a_1.dat\r\nb_b_2.dat\r\n");
  EXPECT_TRUE(fs::exists(db("a_a_1.dat")));
}

// A delete killed at each of its steps, then the next start (an abnormal
// end's): the person is whole (its file and its line) up to the step that
// puts the index without its line in place, gone (neither) from there on,
// whether or not it is the person created last, whom a cut creation's
// relisting would otherwise take back. Nothing of the delete stays behind.
TEST_F(PersonIndex, ADeleteKilledAtAnyStepLeavesThePersonWholeOrGone) {
  struct Step {
    const char* what;
    const char* rename_onto;  // the kill comes as this ending is written: at
                              // the rename onto it, or right after it is
                              // opened for writing (the scratch index, which
                              // is written in place)
    const char* remove;       // or at the removal of this ending
    bool whole;
  };
  const std::vector<Step> steps = {
      {"writing the scratch index", "/map2.map", "", true},
      {"setting the file aside", "/.deleting/%s", "", true},
      {"putting the new index in place", "/map.map", "", true},
      {"erasing the file", "", "/%s", false},
      {"not killed", "", "", false},
  };
  for (const bool last_created : {true, false}) {
    for (const Step& step : steps) {
      const std::string what = std::string(step.what) + (last_created ? ", the person created last" : "");
      fs::remove_all(folder / "Database");
      fs::create_directories(folder / "Database");
      write_bytes(db("map.map"), "");
      write_bytes(folder / "database.dat", "0\r\n");
      ASSERT_TRUE(create_person("1", "Old", "One"));
      ASSERT_TRUE(create_person("2", "Kid", "Run"));
      const std::string file = last_created ? "kid_run_2.dat" : "old_one_1.dat";
      const std::string other = last_created ? "old_one_1.dat" : "kid_run_2.dat";
      ASSERT_TRUE(fs::exists(db(file))) << what;
      const std::string bytes = get(file);
      auto with_file = [&](const char* ending) {
        std::string e = ending;
        if (const std::size_t at = e.find("%s"); at != std::string::npos) e.replace(at, 2, file);
        return e;
      };
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        refusing_files::kill_at_rename_onto(with_file(step.rename_onto));
        refusing_files::kill_after_open_for_writing(with_file(step.rename_onto));
        refusing_files::kill_at_remove(with_file(step.remove));
        ::_exit(delete_person(file) ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      const bool killed = *step.rename_onto || *step.remove;
      ASSERT_EQ(killed, WIFSIGNALED(status)) << what;
      // The next start.
      person_index_reset();
      relist_cut_creation();
      const bool listed = index().find(file) != std::string::npos;
      const bool there = fs::exists(db(file));
      EXPECT_EQ(listed, step.whole) << what;
      EXPECT_EQ(there, step.whole) << what;
      if (there) {
        EXPECT_EQ(get(file), bytes) << what;
      }
      EXPECT_NE(index().find(other), std::string::npos) << what;
      EXPECT_TRUE(fs::exists(db(other))) << what;
      EXPECT_FALSE(fs::exists(db(".deleting"))) << what;
      EXPECT_FALSE(fs::exists(db("map2.map"))) << what;
    }
  }
}

// The relisting after an abnormal end takes only what can be a cut
// creation's file: exactly what a creation of the last code writes under
// its name, and only when one such file is unlisted (two were not both the
// one creation's own), and never into an index read only in part.
TEST_F(PersonIndex, TheRelistingTakesOnlyTheOneFileACutCreationLeft) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // unlisted, each as a creation of code 3 writes it
    std::string changed;             // one of them with a line more
    std::string listed;              // the file listed afterwards, '' for none
    bool long_line = false;          // the index holds a line past the line bound
  };
  const std::vector<Case> cases = {
      {"one such file", {"kid_run_3.dat"}, "", "kid_run_3.dat"},
      {"two such files", {"kid_run_3.dat", "kid_ran_3.dat"}, "", ""},
      {"a file changed after its creation", {"kid_run_3.dat"}, "kid_run_3.dat", ""},
      {"one such file beside a changed one", {"kid_run_3.dat", "kid_ran_3.dat"}, "kid_ran_3.dat", "kid_run_3.dat"},
      {"an index with a line past the line bound", {"kid_run_3.dat"}, "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder / "Database");
    fs::create_directories(folder / "Database");
    const std::string long_line = c.long_line ? std::string(70000, 'x') + "\r\n" : std::string();
    write_bytes(db("map.map"), "old_one_1.dat\r\n" + long_line);
    put("old_one_1.dat", "CODE(1)\r\n");
    write_bytes(folder / "database.dat", "3\r\n");
    for (const std::string& f : c.files) {
      const std::string surname = f.substr(4, 3);
      std::string bytes = "CODE(3)\r\nNAME(kid)\r\nSURNAME(" + surname + ")\r\n" + host::utf8_to_cp1253("COUNTRY(Ελλάδα)") + "\r\n";
      if (f == c.changed) bytes += "TELEPHONE(1)\r\n";
      put(f, bytes);
    }
    person_index_reset();
    relist_cut_creation();
    EXPECT_EQ(index(), "old_one_1.dat\r\n" + long_line + (c.listed.empty() ? std::string() : c.listed + "\r\n"));
  }
}

// Every file that a creation or a delete renames into place is on the disk
// first: a power cut after the rename never leaves an empty index.
TEST_F(PersonIndex, EveryFileRenamedIntoPlaceIsSyncedFirst) {
  write_bytes(db("map.map"), "");
  write_bytes(folder / "database.dat", "0\r\n");
  refusing_files::take_unsynced_renames();
  ASSERT_TRUE(create_person("1", "Old", "One"));
  ASSERT_TRUE(create_person("2", "Kid", "Run"));
  ASSERT_TRUE(delete_person("old_one_1.dat"));
  EXPECT_EQ(index(), "kid_run_2.dat\r\n");
  EXPECT_EQ(refusing_files::take_unsynced_renames(), std::vector<std::string>());
}

TEST_F(PersonIndex, NothingIsDeletedWhileNoPersonFileIsCurrent) {
  write_bytes(db("map.map"), "a_a_1.dat\r\n\r\n");
  write_bytes(folder / "boot", "keep");
  for (const char* name : {"", "..\\boot", "../boot", "..", "map.map", "MAP2.map"}) {
    EXPECT_FALSE(delete_person(name)) << name;
    EXPECT_EQ(index(), "a_a_1.dat\r\n\r\n") << name;
  }
  EXPECT_EQ(read_bytes(folder / "boot"), "keep");
  EXPECT_FALSE(fs::exists(db("map2.map")));
  EXPECT_TRUE(boxes().empty());
}

// ---------------------------------------------------------------- the delete's waiting folder

// The user the program runs as where rights matter: not the superuser,
// whom no mode refuses.
constexpr uid_t kUser = 65534;

// What the program writes in a box about its waiting folder names it
// (the transcript writes its "\" as "\\").
const char* const WAITING_FOLDER_NAMED = "Database\\\\.deleting";

// A program folder with two persons, the second the one created last,
// and a folder outside it that no delete and no start may touch.
class WaitingFolder : public PersonIndex {
 protected:
  void SetUp() override {
    PersonIndex::SetUp();
    outside = root / "outside";
    fs::create_directories(outside);
    write_bytes(outside / "victim.txt", "the user's\r\n");
    write_bytes(outside / "kid_run_2.dat", "outside's own\r\n");
    write_bytes(folder / "custom_db.dat", "custom_db_category(τροφή)\r\n");
    write_bytes(folder / "namedays.dat", "days\r\n");
  }
  void TearDown() override {
    // Whatever mode a case left, the fixture removes the folder.
    if (fs::exists(fs::symlink_status(db(".deleting"))) && fs::is_directory(fs::symlink_status(db(".deleting"))))
      ::chmod(db(".deleting").c_str(), 0700);
    PersonIndex::TearDown();
  }
  void two_persons() {
    fs::remove_all(folder / "Database");
    fs::create_directories(folder / "Database");
    write_bytes(db("map.map"), "");
    write_bytes(folder / "database.dat", "0\r\n");
    ASSERT_TRUE(create_person("1", "Old", "One"));
    ASSERT_TRUE(create_person("2", "Kid", "Run"));
    kid = get("kid_run_2.dat");
    host::transcript_clear();
  }
  // Everything below the test's root belongs to the user the program runs
  // as (when the tests run as the superuser).
  void give_to_user() const {
    if (::geteuid() != 0) return;
    ::chmod(root.c_str(), 0755);
    (void)::lchown(root.c_str(), kUser, kUser);
    for (const auto& e : fs::recursive_directory_iterator(root)) (void)::lchown(e.path().c_str(), kUser, kUser);
  }
  // The body in a process of its own, as that user, with the usual umask
  // (022): its exit code, or 128 and the signal that ended it.
  // The files are given to that user first (give_to_user).
  int as_user(const std::function<int()>& body) const {
    const pid_t child = ::fork();
    if (child == 0) {
      ::umask(022);
      if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUser) != 0 || ::setuid(kUser) != 0))
        ::_exit(120);
      int code = 121;
      try {
        code = body();
      } catch (...) {
      }
      ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
  // The boxes shown so far: 1 for each that names the waiting folder, 10
  // for each other.
  static int boxes_code() {
    int code = 0;
    for (const std::string& b : boxes()) code += box_says(b, WAITING_FOLDER_NAMED) ? 1 : 10;
    return code;
  }
  // The next start, in its steps: the start's listing of "Database" after
  // an abnormal end, the check at every start, and the end of what a cut
  // run left. Its boxes_code.
  static int next_start(bool abnormal) {
    person_index_reset();
    host::transcript_clear();
    answers("ok ok ok");
    if (abnormal) file_list_folder("Database", note_database_name);
    check_database_map();
    if (abnormal) relist_cut_creation();
    return boxes_code();
  }
  // Nothing outside the program folder changed, and nothing of it came in.
  void outside_as_it_was(const std::string& what) const {
    std::vector<std::string> there;
    for (const auto& e : fs::directory_iterator(outside)) there.push_back(e.path().filename().string());
    std::sort(there.begin(), there.end());
    EXPECT_EQ(there, (std::vector<std::string>{"kid_run_2.dat", "victim.txt"})) << what;
    EXPECT_EQ(read_bytes(outside / "victim.txt"), "the user's\r\n") << what;
    EXPECT_EQ(read_bytes(outside / "kid_run_2.dat"), "outside's own\r\n") << what;
    EXPECT_EQ(read_bytes(folder / "custom_db.dat"), "custom_db_category(τροφή)\r\n") << what;
    EXPECT_EQ(read_bytes(folder / "namedays.dat"), "days\r\n") << what;
    EXPECT_TRUE(fs::exists(folder / "database.dat")) << what;
  }
  fs::path waiting(const std::string& leaf = "") const {
    return leaf.empty() ? db(".deleting") : db(".deleting") / leaf;
  }
  static unsigned mode_of(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  fs::path outside;
  std::string kid;  // the bytes of the person created last
};

// What stands at "Database\.deleting" before a delete.
enum class At { nothing, link_outside, link_up, plain_file, closed_folder, older_copy, folder_inside, not_ours };
struct AtCase {
  const char* what;
  At at;
  bool usable;  // the program's own folder (or none): the delete goes on
};
const std::vector<AtCase> AT_CASES = {
    {"nothing", At::nothing, true},
    {"a link to a folder outside", At::link_outside, false},
    {"a link to the program folder (\"..\")", At::link_up, false},
    {"a plain file", At::plain_file, false},
    {"an empty folder of mode 0500", At::closed_folder, true},
    {"a folder with an older copy of the person", At::older_copy, true},
    {"a folder with a folder inside", At::folder_inside, true},
    {"a folder of another user", At::not_ours, false},
};

// A delete killed at each of its steps, whatever stands where the person's
// file waits, run as a user other than the superuser: at the next start
// the person is whole (its file and its line) up to the step that puts the
// index without its line in place, gone (neither) from there on, nothing
// waits in the folder, and nothing outside the program folder is touched.
// Where the folder cannot be used the delete is refused with a box that
// names it, before anything is written; a cut creation's relisting never
// takes the person back.
TEST_F(WaitingFolder, ADeleteKilledAtAnyStepIsWholeOrGoneWhateverStandsWhereItsFileWaits) {
  struct Step {
    const char* what;
    const char* rename_onto;  // the kill comes as this ending is written: at
                              // the rename onto it, or right after it is
                              // opened for writing (the scratch index, which
                              // is written in place)
    const char* remove;       // or at the removal of this ending
    bool whole;
  };
  const std::vector<Step> steps = {
      {"writing the scratch index", "/map2.map", "", true},
      {"setting the file aside", "/.deleting/%s", "", true},
      {"putting the new index in place", "/map.map", "", true},
      // The older copy goes before the person is set aside.
      {"erasing the file (or the older copy)", "", "/.deleting/%s", false},
      {"removing the empty folder", "", "/.deleting", false},
      {"not killed", "", "", false},
  };
  for (const AtCase& at : AT_CASES) {
    if (at.at == At::not_ours && ::geteuid() != 0) {
      // Only the superuser makes a folder of another user.
      continue;
    }
    for (const bool last_created : {true, false}) {
      for (const Step& step : steps) {
        const std::string what = std::string(at.what) + ", " + step.what + (last_created ? ", the person created last" : "");
        SCOPED_TRACE(what);
        two_persons();
        const std::string file = last_created ? "kid_run_2.dat" : "old_one_1.dat";
        const std::string other = last_created ? "old_one_1.dat" : "kid_run_2.dat";
        const std::string bytes = get(file);
        switch (at.at) {
          case At::nothing: break;
          case At::link_outside: fs::create_directory_symlink(outside, waiting()); break;
          case At::link_up: fs::create_directory_symlink("..", waiting()); break;
          case At::plain_file: write_bytes(waiting(), "a file\r\n"); break;
          case At::closed_folder: fs::create_directories(waiting()); break;
          case At::older_copy: write_bytes(waiting(file), "an older copy\r\n"); break;
          case At::folder_inside:
            write_bytes(waiting("inner") / "x.dat", "x\r\n");
            fs::create_symlink(outside / "victim.txt", waiting("inner") / "victim.txt");
            break;
          case At::not_ours: fs::create_directories(waiting()); break;
        }
        auto with_file = [&](const char* ending) {
          std::string e = ending;
          if (const std::size_t p = e.find("%s"); p != std::string::npos) e.replace(p, 2, file);
          return e;
        };
        give_to_user();
        if (at.at == At::closed_folder) ::chmod(waiting().c_str(), 0500);
        if (at.at == At::not_ours) {
          ASSERT_EQ(::chown(waiting().c_str(), 0, 0), 0);
          ::chmod(waiting().c_str(), 0755);
        }
        const int deleted = as_user([&] {
          refusing_files::kill_at_rename_onto(with_file(step.rename_onto));
          refusing_files::kill_after_open_for_writing(with_file(step.rename_onto));
          refusing_files::kill_at_remove(with_file(step.remove));
          answers("ok");
          const bool done = delete_person(file);
          return (done ? 0 : 1) + (boxes_code() == 1 ? 2 : 0) + (boxes_code() > 1 ? 4 : 0);
        });
        // Where the delete cannot use the folder it is refused (and told)
        // before any step; where it can, it is killed at each one.
        const bool killed = *step.rename_onto || *step.remove;
        if (!at.usable) {
          EXPECT_EQ(deleted, 1 + 2) << "refused with a box naming the folder";
        } else if (killed) {
          EXPECT_EQ(deleted, 128 + SIGKILL);
        } else {
          EXPECT_EQ(deleted, 0);
        }
        if (at.usable && killed && std::string(step.rename_onto) == "/.deleting/%s") {
          EXPECT_EQ(mode_of(waiting()), 0700u) << "the waiting folder is its owner's alone";
        }
        if (at.usable && !killed && at.at != At::folder_inside) {
          EXPECT_FALSE(fs::exists(fs::symlink_status(waiting()))) << "no empty waiting folder stays";
        }
        const int told = as_user([] { return next_start(true); });
        const bool whole = !at.usable || step.whole ||
                           (at.at == At::older_copy && std::string(step.remove) == "/.deleting/%s");
        const bool listed = index().find(file) != std::string::npos;
        const bool there = fs::exists(fs::symlink_status(db(file)));
        EXPECT_EQ(listed, whole);
        EXPECT_EQ(there, whole);
        if (there) EXPECT_EQ(get(file), bytes);
        EXPECT_NE(index().find(other), std::string::npos);
        EXPECT_TRUE(fs::exists(db(other)));
        EXPECT_FALSE(fs::exists(db("map2.map")));
        outside_as_it_was(what);
        switch (at.at) {
          case At::link_outside:
          case At::link_up: EXPECT_TRUE(fs::is_symlink(waiting())); break;
          case At::plain_file: EXPECT_EQ(read_bytes(waiting()), "a file\r\n"); break;
          case At::not_ours:
            EXPECT_TRUE(fs::is_empty(waiting()));
            EXPECT_EQ(told, 1) << "the start tells of a folder it cannot use";
            break;
          default:
            EXPECT_FALSE(fs::exists(fs::symlink_status(waiting()))) << "something waits for good";
            EXPECT_EQ(told, 0);
        }
        if (fs::is_directory(fs::symlink_status(waiting()))) ::chmod(waiting().c_str(), 0700);
        if (at.at == At::not_ours) fs::remove_all(waiting());
      }
    }
  }
}

// What a cut delete left in its folder is ended at the next start, after
// an abnormal end as at any other: a waiting person goes back to its name
// while the index lists it and nothing stands there, an older copy of a
// person at home goes, and so does every other name (a link as a link, a
// folder with what it holds); the folder goes. Only the program's own
// folder is used: through a link, a file or another user's folder nothing
// is listed, moved or removed; a folder that cannot be reached is told.
// Nothing goes while the index cannot be read whole. Run as a user other
// than the superuser, so a mode that shuts the folder shuts it.
TEST_F(WaitingFolder, TheStartEndsWhatACutDeleteLeftThroughTheProgramsOwnFolderAlone) {
  struct Case {
    const char* what;
    std::function<void()> put;  // what the cut delete left; the person created last is not at home
    std::function<void()> check;
    int mode = -1;      // given to the folder, when not -1
    int told = 0;       // the start's boxes_code
    bool root_only = false;
  };
  const std::string older = "an older copy\r\n";
  auto person_back = [&] {
    EXPECT_EQ(get("kid_run_2.dat"), kid);
    EXPECT_FALSE(fs::exists(fs::symlink_status(waiting())));
  };
  std::vector<Case> cases = {
      {"a listed person waiting, its name free", [&] { write_bytes(waiting("kid_run_2.dat"), kid); }, person_back},
      {"an unlisted file waiting",
       [&] {
         write_bytes(waiting("kid_run_2.dat"), kid);
         write_bytes(waiting("zed_one_9.dat"), "CODE(9)\r\n");
       },
       [&] {
         person_back();
         EXPECT_FALSE(fs::exists(db("zed_one_9.dat")));
       }},
      {"an older copy waiting, its person at home",
       [&] {
         write_bytes(db("kid_run_2.dat"), kid);
         write_bytes(waiting("kid_run_2.dat"), older);
       },
       person_back},
      {"a folder inside, with a file and a link to a file outside",
       [&] {
         write_bytes(db("kid_run_2.dat"), kid);
         write_bytes(waiting("inner") / "deeper" / "x.dat", "x\r\n");
         fs::create_symlink(outside / "victim.txt", waiting("inner") / "victim.txt");
         fs::create_directory_symlink(outside, waiting("inner") / "out");
       },
       person_back},
      {"a link inside, named as the listed person, to a file outside",
       [&] {
         fs::create_directories(waiting());
         fs::create_symlink(outside / "kid_run_2.dat", waiting("kid_run_2.dat"));
       },
       [&] {
         EXPECT_FALSE(fs::exists(fs::symlink_status(db("kid_run_2.dat")))) << "nothing is moved in";
         EXPECT_FALSE(fs::exists(fs::symlink_status(waiting())));
       }},
      {"a listed person waiting in a folder of mode 0000", [&] { write_bytes(waiting("kid_run_2.dat"), kid); },
       person_back, 0000},
      {"a listed person waiting in a folder of mode 0100", [&] { write_bytes(waiting("kid_run_2.dat"), kid); },
       person_back, 0100},
      {"a listed person waiting in a folder of mode 0300", [&] { write_bytes(waiting("kid_run_2.dat"), kid); },
       person_back, 0300},
      {"a listed person waiting in a folder of mode 0500", [&] { write_bytes(waiting("kid_run_2.dat"), kid); },
       person_back, 0500},
      {"a listed person waiting in a folder of mode 0755", [&] { write_bytes(waiting("kid_run_2.dat"), kid); },
       person_back, 0755},
      {"the index with a line past its bound",
       [&] {
         write_bytes(waiting("zed_one_9.dat"), "CODE(9)\r\n");
         write_bytes(waiting("kid_run_2.dat"), kid);
         write_bytes(db("map.map"), get("map.map") + std::string(70000, 'x') + "\r\n");
       },
       [&] {
         EXPECT_EQ(read_bytes(waiting("zed_one_9.dat")), "CODE(9)\r\n") << "erased while the index was not read whole";
         EXPECT_EQ(read_bytes(waiting("kid_run_2.dat")), kid);
       }},
      {"the index without read right",
       [&] {
         write_bytes(waiting("zed_one_9.dat"), "CODE(9)\r\n");
         write_bytes(waiting("kid_run_2.dat"), kid);
       },
       [&] {
         EXPECT_EQ(read_bytes(waiting("zed_one_9.dat")), "CODE(9)\r\n") << "erased while the index was not read";
         EXPECT_EQ(read_bytes(waiting("kid_run_2.dat")), kid);
       },
       -1, 10},  // the index's own "File Error 5"
      {"a link to a folder outside", [&] { fs::create_directory_symlink(outside, waiting()); },
       [&] {
         EXPECT_TRUE(fs::is_symlink(waiting()));
         EXPECT_FALSE(fs::exists(fs::symlink_status(db("kid_run_2.dat")))) << "moved in from outside";
       }},
      {"a link to the program folder", [&] { fs::create_directory_symlink("..", waiting()); },
       [&] { EXPECT_TRUE(fs::is_symlink(waiting())); }},
      {"a plain file", [&] { write_bytes(waiting(), "a file\r\n"); },
       [&] { EXPECT_EQ(read_bytes(waiting()), "a file\r\n"); }},
      {"a folder of another user, with the person in it",
       [&] { write_bytes(waiting("kid_run_2.dat"), kid); },
       [&] {
         EXPECT_FALSE(fs::exists(db("kid_run_2.dat")));
         EXPECT_EQ(mode_of(waiting()), 0700u);
       },
       -1, 1, true},
  };
  for (const bool abnormal : {true, false}) {
    for (const Case& c : cases) {
      if (c.root_only && ::geteuid() != 0) continue;
      const std::string what = std::string(c.what) + (abnormal ? ", after an abnormal end" : ", at a normal start");
      SCOPED_TRACE(what);
      two_persons();
      fs::remove(db("kid_run_2.dat"));
      c.put();
      const std::string index_before = index();
      give_to_user();
      if (std::string(c.what).find("another user") != std::string::npos) {
        for (const auto& e : fs::recursive_directory_iterator(waiting())) (void)::lchown(e.path().c_str(), 0, 0);
        (void)::lchown(waiting().c_str(), 0, 0);
        ::chmod(waiting().c_str(), 0700);
      }
      if (std::string(c.what).find("without read right") != std::string::npos) ::chmod(db("map.map").c_str(), 0200);
      if (c.mode >= 0) ::chmod(waiting().c_str(), static_cast<mode_t>(c.mode));
      const int told = as_user([&] { return next_start(abnormal); });
      ::chmod(db("map.map").c_str(), 0644);
      if (fs::is_directory(fs::symlink_status(waiting()))) ::chmod(waiting().c_str(), 0700);
      EXPECT_EQ(told, c.told);
      c.check();
      EXPECT_EQ(index(), index_before) << "the index changed";
      EXPECT_EQ(get("old_one_1.dat").empty(), false);
      outside_as_it_was(what);
      fs::remove_all(waiting());
    }
  }
}

// After the start's catch-up of a set-back "database.dat", the stored code
// is no longer the one the start's listing read: a file of the old code,
// unlisted and as a creation writes it, is no cut creation of the last
// code, and is not listed again.
TEST_F(PersonIndex, TheRelistingTakesNoFileOfACodeTheStartCaughtUpPast) {
  write_bytes(db("map.map"), "c_c_3.dat\r\n");
  put("c_c_3.dat", "CODE(3)\r\n");
  write_bytes(folder / "database.dat", "2\r\n");
  put("kid_run_2.dat", "CODE(2)\r\nNAME(Kid)\r\nSURNAME(Run)\r\n" + cp("COUNTRY(Ελλάδα)") + "\r\n");
  person_index_reset();
  file_list_folder("Database", note_database_name);
  check_database_map();
  EXPECT_EQ(codes(), "3\r\n");
  relist_cut_creation();
  EXPECT_EQ(index(), "c_c_3.dat\r\n");
}

// A delete and the creation after it look up names in "Database" without
// reading its names again: the program's own changes to the folder keep
// the names it read (50 000 persons' names take some 100 ms to read).
TEST_F(PersonIndex, ADeleteAndTheCreationAfterItDoNotReadThePersonsFolderAgain) {
  const int n = 300;
  std::string listing;
  for (int i = 1; i <= n; ++i) {
    const std::string f = "p_q_" + std::to_string(i) + ".dat";
    put(f, "CODE(" + std::to_string(i) + ")\r\n");
    listing += f + "\r\n";
  }
  write_bytes(db("map.map"), listing);
  write_bytes(folder / "database.dat", std::to_string(n) + "\r\n");
  // The names are kept once the folder's last change is older than a step
  // of its time stamps.
  struct stat st {};
  ASSERT_EQ(::stat(db("").c_str(), &st), 0);
  ::usleep(st.st_mtim.tv_nsec == 0 ? 2200 * 1000 : 300 * 1000);
  // A first creation reads the folder's names once.
  ASSERT_TRUE(create_person(std::to_string(n + 1), "Anna", "Bee"));
  const long before = host::folder_listings_read();
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(delete_person("p_q_" + std::to_string(round + 1) + ".dat"));
    const int code = next_person_code();
    ASSERT_TRUE(create_person(std::to_string(code), "Ion", "Rigas")) << round;
    EXPECT_TRUE(fs::exists(db("ion_rigas_" + std::to_string(code) + ".dat")));
    // A name in another case is still found, and a deleted one no longer.
    EXPECT_TRUE(file_is_file("Database\\ION_RIGAS_" + std::to_string(code) + ".DAT"));
    EXPECT_FALSE(file_is_file("Database\\P_Q_" + std::to_string(round + 1) + ".DAT"));
    EXPECT_FALSE(file_is_file("Database\\.DELETING"));
  }
  EXPECT_EQ(host::folder_listings_read() - before, 0);
}

}  // namespace
}  // namespace persons_test

// ---------------------------------------------------------------- module start and end

namespace screens_test {
namespace {

class PersonsModule : public ScreensTest {
 protected:
  // Two persons; a search has saved a query that names one, in silent
  // mode, and the second creation is the created-last one.
  void leave_state_behind() {
    for (const char* f : {"anna_bee_1.dat", "ion_rigas_2.dat"}) fs::remove(folder / "Database" / f);
    write_bytes(folder / "Database" / "map.map", "");
    write_bytes(folder / "database.dat", "0\r\n");
    ASSERT_TRUE(create_person("1", "Anna", "Bee"));
    ASSERT_TRUE(create_person("2", "Ion", "Rigas"));
    PERSONQUERY q;
    q.name = "anna";
    set_search_silent(true);
    ASSERT_TRUE(search_persons(0, q, 0));
    ASSERT_EQ(last_created_person_file(), "ion_rigas_2.dat");
    reset_objects(0);
  }
  // The hits of the page that "next(" from the first line shows: the
  // saved query picks them.
  int hits_of_next_page() {
    reset_objects(0);
    create_object("next(0", "buttonc", "next", "no", "", "", 15, 50, 0, 0);
    draw_all_objects();
    run(click("next(0"), [] { search_results_loop(); });
    int hits = 0;
    for (int i = 1; i <= object_count(); ++i) hits += object_data(i).NAME.rfind("selection(", 0) == 0;
    return hits;
  }
};

TEST_F(PersonsModule, TheStartEmptiesTheSavedQueryTheCreatedLastNameAndTheSilentMode) {
  leave_state_behind();
  set_search_silent(false);
  EXPECT_EQ(hits_of_next_page(), 1) << "the saved query names one person";
  leave_state_behind();
  init_persons_index();
  EXPECT_FALSE(search_silent());
  EXPECT_EQ(last_created_person_file(), "");
  EXPECT_EQ(hits_of_next_page(), 2) << "an empty query finds every person";

  leave_state_behind();
  final_persons_index();
  EXPECT_FALSE(search_silent());
  EXPECT_EQ(last_created_person_file(), "");
  EXPECT_EQ(hits_of_next_page(), 2);
}

TEST_F(PersonsModule, TheProgramStartsTheModuleAndEndsIt) {
  // What an earlier user of the module left is gone when the program
  // starts: the run below ends from outside, at the main menu, without its
  // shut-down steps.
  leave_state_behind();
  EXPECT_TRUE(run("wait 300\n", [] { main_program({}); }));
  ASSERT_EQ(read_bytes(folder / "boot").substr(0, 1), "1") << "no shut-down step ran";
  EXPECT_FALSE(search_silent());
  EXPECT_EQ(last_created_person_file(), "");
  EXPECT_EQ(hits_of_next_page(), 2);

  // A person created in the run is the created-last one until the program
  // ends through its exit.
  run("", [] { new_person_window(); });
  const Box name = box("name"), surname = box("surname"), create = box("create");
  run("", [] { open_person_window(); });
  const Box person_exit = box("exit");
  // The run before ended from outside: the next start warns of it first.
  const std::string script = "answer ok\nwait 300\nmove 320 160\nwait 40\nclick 320 160\nwait 300\n" + type_into(name, "anna") +
                             type_into(surname, "mpee") + click_at(create) + "wait 300\n" + click_at(person_exit) +
                             "answer no\nwait 300\nmove 320 390\nwait 40\nclick 320 390\nwait 300\n";
  int code = -1;
  try {
    host::headless::set_script(script);
    main_program({});
  } catch (const ProgramEnded& e) {
    code = e.code;
  }
  reopen();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read_bytes(folder / "boot").substr(0, 1), "0") << "the shut-down ran";
  EXPECT_EQ(database("map.map"), "anna_bee_1.dat\r\nion_rigas_2.dat\r\nanna_mpee_3.dat\r\n");
  EXPECT_EQ(last_created_person_file(), "");
}

}  // namespace
}  // namespace screens_test
