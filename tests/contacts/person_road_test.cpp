// The road of one request, from the main menu: a new person is created,
// filled in and saved, not found by another name (the form keeps it), found
// by a sound-alike and a Latin spelling, changed, deleted (NO, then YES)
// from the result list, chosen again (a box says that the person has no
// file, and no form opens), and searched for once more.
//
// The session is one input script. Each checkpoint replays the script up to
// that point on a fresh copy of the program folder (the virtual clock makes
// every replay the same) and reads the files, the transcript and the object
// table there. The whole script then runs through the real teldrum binary
// on a fresh folder, which must end with the same files.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "contacts/main_menu.h"
#include "contacts/program.h"
#include "person_screens_fixture.h"

namespace screens_test {
namespace {

class Road : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    write_bytes(folder / "custom_db.dat", cp("custom_db_category(Χόμπι)\r\n"));
    load_logo_pictures();
    load_custom_categories();
    pristine = root / "pristine";
    fs::copy(folder, pristine, fs::copy_options::recursive);
  }

  // The program folder as it was before the session.
  void restore_folder() {
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    fs::copy(pristine, folder, fs::copy_options::recursive);
    init_person_record();
    load_custom_categories();
    init_person_search();
    init_person_windows_unit();
    person_index_reset();
  }
  // Replays the session's script up to a checkpoint; the menu is still
  // running where it ends.
  void replay(const std::string& script) {
    restore_folder();
    EXPECT_TRUE(run(script, [] { main_menu(); })) << "the session ends inside the program";
  }

  // Object edges from a dry build of a screen.
  std::map<std::string, Box> screen_layout(const std::function<void()>& screen) {
    run("", screen);
    return layout();
  }

  std::string person_file() const { return database(kFile); }

  static constexpr const char* kFile = "nikos_papadopoylos_1.dat";
  fs::path pristine;
};

std::string lines(const std::vector<std::string>& utf8_lines) {
  std::vector<std::string> out;
  for (const std::string& l : utf8_lines) out.push_back(cp(l));
  return crlf(out);
}

TEST_F(Road, OneRequestFromTheMainMenu) {
  const auto menu = screen_layout([] { main_menu(); });
  const auto make = screen_layout([] { new_person_window(); });
  const auto find = screen_layout([] { find_persons_window(); });
  const auto person = screen_layout([] { open_person_window(); });
  const Box first_hit{15, 50, 0, 0}, page_exit{15, 83, 0, 0};  // the page's first place and the one below
  auto press = [](const std::map<std::string, Box>& form, const char* name) {
    return click_at(form.at(name)) + "wait 100\n";
  };
  auto retype = [](const Box& b, const std::string& text) {
    return edit_into(b, "key END\nkey BACKSPACE\nkey BACKSPACE\ntype " + text);
  };

  // 1. A new person: Νίκος Παπαδόπουλος.
  std::string script = press(menu, "newclient") +
                       edit_into(make.at("name"), "capslock on\ntype n\ncapslock off\nkey 186\ntype ikow") +
                       edit_into(make.at("surname"), "capslock on\ntype p\ncapslock off\ntype apad\nkey 186\ntype opoylow") +
                       press(make, "create") + "wait 200\n";
  replay(script);
  EXPECT_EQ(person_file(), lines({"CODE(1)", "NAME(Νίκος)", "SURNAME(Παπαδόπουλος)", "COUNTRY(Ελλάδα)"}));
  EXPECT_EQ(database("map.map"), std::string(kFile) + "\r\n");
  EXPECT_EQ(read_bytes(folder / "database.dat"), "1\r\n");
  EXPECT_EQ(object_value("code"), "1") << "the Open Person window shows the new code";
  EXPECT_EQ(object_value("name"), cp("Νίκος"));
  EXPECT_TRUE(boxes_seen().empty()) << testing::PrintToString(boxes_seen());

  // 2. A telephone, a birth date and a custom value, saved.
  script += type_into(person.at("telephone"), "2310555123") + retype(person.at("imerominia_d"), "5") +
            retype(person.at("imerominia_m"), "3") + retype(person.at("imerominia_y"), "1970") +
            type_into(person.at("cust(1"), "sk;aki") + press(person, "save");
  replay(script);
  EXPECT_EQ(person_file(), lines({"CODE(1)", "NAME(Νίκος)", "SURNAME(Παπαδόπουλος)", "COUNTRY(Ελλάδα)",
                                  "TELEPHONE(2310555123)", "CUSTOM(1|σκάκι)", "BIRTH(5|3|1970)"}));

  // 3. Find Persons: a name that is not there.
  script += press(person, "exit") + "wait 200\n" + press(menu, "searchclient") + "answer ok\n" +
            type_into(find.at("name"), "giannhw") + press(find, "search") + "wait 200\n";
  replay(script);
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_NE(boxes_seen()[0].find("No matching results for your query"), std::string::npos);
  EXPECT_TRUE(exists("search")) << "the form is built again";
  EXPECT_EQ(object_value("name"), cp("γιαννης")) << "with the typed name";

  // 4. The same person, the typed name replaced by the first name in Latin
  // letters (F1), the surname spelt another way that sounds alike.
  std::string erase_name = "key END\n";
  for (int i = 0; i < 7; ++i) erase_name += "key BACKSPACE\n";
  script += edit_into(find.at("name"), erase_name + "key F1\ntype nikos\nkey F1") +
            type_into(find.at("surname"), "papadvpoylow") +
            press(find, "search") + "wait 200\n";
  replay(script);
  std::vector<std::string> hits;
  for (int i = 1; i <= object_count(); ++i)
    if (object_data(i).NAME.rfind("selection(", 0) == 0) hits.push_back(object_data(i).NAME);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], cp("selection(1,,Νίκος Παπαδόπουλος"));
  EXPECT_EQ(search_hit_file(1), kFile);
  EXPECT_EQ(box(hits[0]).x1, 15);
  EXPECT_EQ(box(hits[0]).y1, 50);
  EXPECT_EQ(box("exit").y1, box(hits[0]).y2 + 10);

  // 5. Opened from the list; the area changed and saved.
  script += click_at(first_hit) + "wait 200\n" + type_into(person.at("area"), "uessalon;ikh") + press(person, "save");
  replay(script);
  const std::string changed =
      lines({"CODE(1)", "NAME(Νίκος)", "SURNAME(Παπαδόπουλος)", "AREA(θεσσαλονίκη)", "COUNTRY(Ελλάδα)",
             "TELEPHONE(2310555123)", "CUSTOM(1|σκάκι)", "BIRTH(5|3|1970)"});
  EXPECT_EQ(person_file(), changed);
  EXPECT_TRUE(fs::exists(folder / "query_interaction")) << "the page is kept while the person is open";

  // 6. Delete answered NO: nothing changes, the window stays.
  script += "answer no\n" + press(person, "delete");
  replay(script);
  EXPECT_EQ(person_file(), changed);
  EXPECT_EQ(database("map.map"), std::string(kFile) + "\r\n");
  EXPECT_TRUE(exists("delete"));

  // 7. YES: the file and the index line go, the page comes back with the
  // person's button.
  script += "answer yes\n" + press(person, "delete") + "wait 200\n";
  replay(script);
  EXPECT_FALSE(in_database(kFile));
  EXPECT_EQ(database("map.map"), "");
  EXPECT_TRUE(exists(hits[0]));
  EXPECT_FALSE(fs::exists(folder / "query_interaction"));

  // 8. Chosen again: no form opens; a box says that the person has no file,
  // and the page stays.
  script += click_at(first_hit) + "wait 200\nanswer ok\n";
  replay(script);
  EXPECT_FALSE(exists("delete")) << "no form";
  EXPECT_TRUE(exists(hits[0]));
  {
    const std::vector<std::string> boxes = boxes_seen();
    ASSERT_EQ(boxes.size(), 4u) << testing::PrintToString(boxes);
    EXPECT_NE(boxes[3].find("Η καταχώρηση δεν έχει αρχείο στη βάση δεδομένων"), std::string::npos) << boxes[3];
    EXPECT_FALSE(fs::exists(folder / "query_interaction"));
  }

  // 9. Out of the list, back in the menu; the search again finds nothing.
  script += click_at(page_exit) + "wait 200\n" + press(menu, "searchclient") +
            "answer ok\n" + edit_into(find.at("name"), "key F1\ntype nikos\nkey F1") + press(find, "search") +
            "wait 200\n";
  replay(script);
  {
    const std::vector<std::string> boxes = boxes_seen();
    ASSERT_EQ(boxes.size(), 5u) << testing::PrintToString(boxes);
    EXPECT_NE(boxes.back().find("No matching results for your query"), std::string::npos);
  }
  const std::string end_index = database("map.map");

  // The whole session through the real program.
  restore_folder();
  write_bytes(folder / "session.txt", script + press(find, "exit") + "wait 200\n" + press(menu, "exit"));
  install_packer(folder);
  const std::string command = "cd '" + folder.string() +
                              "' && TELDRUM_BACKEND=headless TELDRUM_SCRIPT=session.txt "
                              "TELDRUM_TRANSCRIPT=transcript.txt timeout 60 '" TELDRUM_BINARY_DIR "/teldrum' "
                              ">/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string transcript = read_bytes(folder / "transcript.txt");
  size_t searches = 0;
  for (size_t at = transcript.find("No matching results"); at != std::string::npos;
       at = transcript.find("No matching results", at + 1))
    ++searches;
  EXPECT_EQ(searches, 2u) << transcript;
  EXPECT_NE(transcript.find("Επιβεβαίωση διαγραφής"), std::string::npos);
  EXPECT_FALSE(in_database(kFile));
  EXPECT_EQ(database("map.map"), end_index);
  EXPECT_EQ(read_bytes(folder / "database.dat"), "1\r\n");
  EXPECT_NE(transcript.find("exit 0"), std::string::npos);
}

}  // namespace
}  // namespace screens_test
