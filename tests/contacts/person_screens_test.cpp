// The person screens run on the headless backend: the forms' geometry with
// 0 to 20 custom categories, New Persons with its refusals, Open Person's
// save, comment document and delete, and the result list around it.
#include <string>
#include <vector>

#include "gui/toolkit_state.h"
#include "host/process.h"
#include "person_screens_fixture.h"
#include "tests/platform/line_ends.h"

namespace screens_test {
namespace {

// Where the layout of the Part places an object, from the object created
// just before it: X1 absolute ('a') or prev X2 + v ('r'); Y1 absolute
// ('a'), prev Y1 + v ('1') or prev Y2 + v ('2').
struct Place {
  // Object NAME looked up through exists() and box(); it must name an object present on the screen
  // under test.
  const char* name;
  // 'a' or 'r' as in the comment above, or 's' for an entry checked only for existence;
  // expect_places reads any other letter as 'r'.
  char xk;
  int xv;
  // Any letter other than 'a' or '1' is read as '2', measuring from the previous box's bottom.
  char yk;
  int yv;
};

// Checks each entry against the box of the entry just before it in the list, so the list order
// must follow the Part's creation order. Example: after name, {"surname_comm", 'r', 10, '1', 3}
// demands surname_comm.x1 == name.x2 + 10 and surname_comm.y1 == name.y1 + 3.
void expect_places(const std::vector<Place>& places) {
  for (size_t i = 0; i < places.size(); ++i) {
    const Place& p = places[i];
    SCOPED_TRACE(p.name);
    // A fatal assertion here ends only this helper, not the calling test; SCOPED_TRACE tags every
    // failure with the object's name.
    ASSERT_TRUE(ScreensTest::exists(p.name));
    const Box b = ScreensTest::box(p.name);
    if (p.xk == 's') continue;  // only the start for the next one
    // An 's' entry still serves as prev for the entry after it; the first entry has no predecessor
    // and measures from a zero box.
    const Box prev = i ? ScreensTest::box(places[i - 1].name) : Box{0, 0, 0, 0};
    EXPECT_EQ(b.x1, p.xk == 'a' ? p.xv : prev.x2 + p.xv);
    EXPECT_EQ(b.y1, p.yk == 'a' ? p.yv : p.yk == '1' ? prev.y1 + p.yv : prev.y2 + p.yv);
  }
}

// Find Persons rows: a row's first label sits at x 25 and its first box at x 100; each box is 3
// above its label and the next label 3 below that box's top, so labels share one top. Example:
// id_comment at (25, 100) puts id at x 100, y 97.
const std::vector<Place> kFindRows = {
    {"id_comment", 'a', 25, 'a', 100},     {"id", 'a', 100, '1', -3},
    {"name_comm", 'a', 25, '2', 15},       {"name", 'a', 100, '1', -3},
    {"surname_comm", 'r', 10, '1', 3},     {"surname", 'r', 10, '1', -3},
    {"country_comm", 'r', 10, '1', 3},     {"country", 'r', 10, '1', -3},
    {"address_comm", 'a', 25, '2', 15},    {"address", 'a', 100, '1', -3},
    {"addresscode_comm", 'r', 10, '1', 3}, {"addresscode", 'r', 10, '1', -3},
    {"area_comm", 'r', 10, '1', 3},        {"area", 'r', 10, '1', -3},
    {"tel_comm", 'a', 25, '2', 15},        {"telephone", 'r', 10, '1', -3},
    {"prof_comm", 'r', 10, '1', 3},        {"profession", 'r', 10, '1', -3},
    {"hmgennisis_comm", 'a', 25, '2', 15}, {"date_d", 'r', 10, '1', -3},
    {"a1", 'r', 5, '1', 3},                {"date_m", 'r', 10, '1', -3},
    {"a2", 'r', 5, '1', 3},                {"date_y", 'r', 10, '1', -3},
    {"email_comm", 'r', 10, '1', 3},       {"email", 'r', 10, '1', -3},
};

// Same scheme as kFindRows, except that the form starts at y 45, code shares its label's top, the
// name row sits 25 below code, and the cellphone and other rows are added.
const std::vector<Place> kPersonRows = {
    {"code_comm", 'a', 25, 'a', 45},       {"code", 'a', 100, '1', 0},
    {"name_comm", 'a', 25, '2', 25},       {"name", 'a', 100, '1', -3},
    {"surname_comm", 'r', 10, '1', 3},     {"surname", 'r', 10, '1', -3},
    {"country_comm", 'r', 10, '1', 3},     {"country", 'r', 10, '1', -3},
    {"address_comm", 'a', 25, '2', 15},    {"address", 'a', 100, '1', -3},
    {"areacode_comm", 'r', 10, '1', 3},    {"areacode", 'r', 10, '1', -3},
    {"area_comm", 'r', 10, '1', 3},        {"area", 'r', 10, '1', -3},
    {"tel_comm", 'a', 25, '2', 15},        {"telephone", 'r', 10, '1', -3},
    {"tel2_comm", 'r', 10, '1', 3},        {"cellphone", 'r', 10, '1', -3},
    {"prof_comm", 'r', 10, '1', 3},        {"profession", 'r', 10, '1', -3},
    {"hmgennisis_comm", 'a', 25, '2', 15}, {"imerominia_d", 'r', 10, '1', -3},
    {"a1", 'r', 5, '1', 3},                {"imerominia_m", 'r', 10, '1', -3},
    {"a2", 'r', 5, '1', 3},                {"imerominia_y", 'r', 10, '1', -3},
    {"email_comm", 'r', 10, '1', 3},       {"email", 'r', 10, '1', -3},
    {"other_comm", 'a', 25, '2', 15},      {"other", 'r', 10, '1', -3},
};

// The custom rows of the Part after the object `before`: two categories to
// a row, odd ones at x 25 on a new row, even ones 15 right of the box before.
std::vector<Place> custom_places(const char* before, int n) {
  // The returned Place entries point into these strings, so they live in a static vector; the
  // pointers stay valid only until the next call's clear(), so each result must be used before
  // custom_places is called again.
  static std::vector<std::string> names;
  names.clear();
  // All names are pushed before any c_str() is taken, because taking pointers while still pushing
  // could leave them dangling when the vector reallocates.
  for (int i = 1; i <= n; ++i) {
    names.push_back("cust_comm(" + std::to_string(i));
    names.push_back("cust(" + std::to_string(i));
  }
  // The 's' entry is checked only for existence and becomes prev for cust_comm(1, which ties the
  // first custom row to `before`.
  std::vector<Place> out = {{before, 's', 0, 's', 0}};
  for (int i = 1; i <= n; ++i) {
    const char* label = names[2 * (i - 1)].c_str();
    const char* box = names[2 * (i - 1) + 1].c_str();
    // Worked for n = 3 after email: cust_comm(1 at x 25, y email.y2 + 15; cust(1 at cust_comm(1.x2
    // + 10 and 3 higher; cust_comm(2 at cust(1.x2 + 15 with cust(1's top; cust_comm(3 back at x
    // 25, 15 below cust(2's bottom.
    if (i % 2) out.push_back({label, 'a', 25, '2', 15});
    else out.push_back({label, 'r', 15, '1', 0});
    out.push_back({box, 'r', 10, '1', -3});
  }
  return out;
}

// Category names are a Greek word plus the numbers 1 to n; n = 0 gives an empty list and so no
// custom rows.
std::vector<std::string> categories(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("Κατηγορία " + std::to_string(i));
  return out;
}

using Forms = ScreensTest;

// Each case pairs how many categories are defined with how many the window shows; {7, 6} and {20,
// 8} pin the cut-off, so a layout change that frees or takes a row must update these counts.
TEST_F(Forms, FindPersonsKeepsThePartsLayoutForTheCategoriesThatFitInsideTheWindow) {
  struct Case {
    int defined, shown;
  };
  // Every case resets the categories and rebuilds the window, so each case sees only the
  // categories it set.
  for (const Case c : std::vector<Case>{{0, 0}, {3, 3}, {7, 6}, {8, 8}, {20, 8}}) {
    SCOPED_TRACE(std::to_string(c.defined) + " categories");
    set_categories(categories(c.defined));
    // With an empty script run is expected to return true; elsewhere in this file true goes with
    // "the form stays" and false with a window that was left.
    EXPECT_TRUE(run("", [] { find_persons_window(); }));
    EXPECT_EQ(find_persons_categories_shown(), c.shown);
    EXPECT_TRUE(outside_window().empty()) << testing::PrintToString(outside_window());
    expect_places(kFindRows);
    expect_places(custom_places("email", c.shown));
    // The first category past those shown must have no box at all, not one placed off screen.
    EXPECT_FALSE(exists("cust(" + std::to_string(c.shown + 1)));
    // The border's bottom follows the lowest row: the last shown custom box, or the e-mail box
    // when no category is shown.
    const std::string last = c.shown ? "cust(" + std::to_string(c.shown) : "email";
    const Box border = box("aborder"), search = box("search"), exit = box("exit");
    EXPECT_EQ(border.x1, 15);
    EXPECT_EQ(border.y1, 75);
    EXPECT_EQ(border.x2, 632);
    EXPECT_EQ(border.y2, box(last).y2 + 8);
    EXPECT_EQ(search.y1, border.y2 + 60);
    // Integer centring in the 640-pixel width: a 100-wide search button needs x1 == 270, and an
    // odd remainder rounds down.
    EXPECT_EQ(search.x1, (640 - (search.x2 - search.x1)) / 2) << "centred";
    EXPECT_EQ(exit.x1, search.x2 + 15);
    EXPECT_EQ(exit.y1, search.y1);
    // The name box ends one sample text's width past its label's right edge, while the e-mail box
    // ends a fixed 210 past its label.
    EXPECT_EQ(box("name").x2, box("name_comm").x2 + text_width("KavroNavouxodonosoras"));
    EXPECT_EQ(box("email").x2, box("email_comm").x2 + 210);
  }
  // Three categories: 1 and 2 on one row below the e-mail row, 3 alone.
  set_categories(categories(3));
  // The loop ended on 20 categories, so 3 are set again before the window is rebuilt.
  run("", [] { find_persons_window(); });
  EXPECT_EQ(box("cust_comm(1").y1, box("email").y2 + 15);
  EXPECT_EQ(box("cust_comm(2").y1, box("cust(1").y1);
  EXPECT_EQ(box("cust_comm(3").x1, 25);
  EXPECT_GT(box("cust_comm(3").y1, box("cust(2").y2);
}

TEST_F(Forms, OpenPersonKeepsThePartsLayoutAndItsButtonRowEndsInsideTheWindow) {
  struct Case {
    int defined, shown;
  };
  // Open Person shows at most 12 categories; 20 defined still show 12.
  for (const Case c : std::vector<Case>{{0, 0}, {1, 1}, {12, 12}, {20, 12}}) {
    SCOPED_TRACE(std::to_string(c.defined) + " categories");
    set_categories(categories(c.defined));
    EXPECT_TRUE(run("", [] { open_person_window(); }));
    EXPECT_EQ(open_person_categories_shown(), c.shown);
    EXPECT_TRUE(outside_window().empty()) << testing::PrintToString(outside_window());
    expect_places(kPersonRows);
    expect_places(custom_places("other", c.shown));
    int lowest = box("other").y2;
    // lowest is the maximum bottom over other and every shown custom box, so it is the bottom of
    // the last row.
    for (int i = 1; i <= c.shown; ++i) lowest = std::max(lowest, box("cust(" + std::to_string(i)).y2);
    EXPECT_LT(lowest, 450) << "the rows end above the buttons";
    // The Part's row from x 260 would run past the window: it ends at 634.
    const char* row[] = {"save", "infos", "delete", "exit"};
    // The four buttons sit on y 450, 5 apart, and the last ends at x 634; save starting left of
    // 260 shows the row was moved left rather than allowed to overflow.
    EXPECT_EQ(box("exit").x2, 634);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(box(row[k]).y1, 450);
      if (k) {
        EXPECT_EQ(box(row[k]).x1, box(row[k - 1]).x2 + 5);
      }
    }
    EXPECT_LT(box("save").x1, 260);
    // The right column's boxes end at 630, inside the 634 where the button row ends.
    EXPECT_EQ(box("area").x2, 630);
    EXPECT_EQ(box("other").x2, 630);
  }
}

TEST_F(Forms, LongCategoryNamesAreCutSoTheirBoxesStayInsideTheForm) {
  const std::string long_name =
      "Αριθμός μητρώου ασφαλισμένου στον οργανισμό κοινωνικής ασφάλισης και στο ταμείο επικουρικής σύνταξης";
  set_categories({long_name, long_name, "Ομάδα"});
  // Unary + turns each captureless lambda into a plain function pointer, which gives the
  // initializer list a single element type.
  for (auto screen : {+[] { find_persons_window(); }, +[] { open_person_window(); }}) {
    run("", screen);
    EXPECT_TRUE(outside_window().empty()) << testing::PrintToString(outside_window());
    for (int i = 1; i <= 3; ++i) EXPECT_LE(box("cust(" + std::to_string(i)).x2, 630);
    const std::string caption = object_value("cust_comm(1");
    // A cut caption ends in ".. :" in place of its tail, while the short name keeps its full text.
    EXPECT_EQ(caption.substr(caption.size() - 4), ".. :");
    EXPECT_EQ(object_value("cust_comm(3"), cp("Ομάδα :"));
  }
}

TEST_F(Forms, NewPersonsStandsAroundItsBasePoint) {
  // The code file holds the last code used; 41 makes the form offer 42.
  write_bytes(folder / "database.dat", "41\r\n");
  EXPECT_TRUE(run("", [] { new_person_window(); }));
  EXPECT_TRUE(outside_window().empty());
  // surname is placed by an absolute x equal to the name box's x1, which box() reads here from the
  // form built above.
  expect_places({{"name_comment", 'a', 220, 'a', 180},
                 {"name", 'r', 40, '1', -3},
                 {"surname_comment", 'a', 220, '2', 18},
                 {"surname", 'a', box("name").x1, '1', -3},
                 {"code_comment", 'a', 220, '2', 18},
                 {"code", 'r', 5, '1', 0},
                 {"create", 'a', 230, '2', 30},
                 {"exit", 'r', 15, '1', 0}});
  EXPECT_EQ(object_value("code"), "42");
  // The border starts 10 left of and 20 above the name label at (220, 180); it reaches 25 past
  // exit's right edge and 5 below its bottom.
  EXPECT_EQ(box("aborder").x1, 210);
  EXPECT_EQ(box("aborder").y1, 160);
  EXPECT_EQ(box("aborder").x2, box("exit").x2 + 25);
  EXPECT_EQ(box("aborder").y2, box("exit").y2 + 5);
}

// ---------------------------------------------------------------- New Persons

using NewPersons = ScreensTest;

TEST_F(NewPersons, AOneLetterNameShowsTwoBoxesAndKeepsTheTypedTextAndTheCode) {
  run("", [] { new_person_window(); });
  const Box name = box("name"), surname = box("surname"), create = box("create");
  EXPECT_EQ(object_value("code"), "1");
  // The answers are queued ahead of the keys and clicks, and message boxes take them in the order
  // they appear: one for the refusal, one for the "not created" box.
  const std::string script = "answer ok\nanswer ok\n" + type_into(name, "n") + type_into(surname, "papas") +
                             click_at(create) + "wait 200\n";
  EXPECT_TRUE(run(script, [] { new_person_window(); })) << "the form stays";
  const std::vector<std::string> boxes = boxes_seen();
  ASSERT_EQ(boxes.size(), 2u);
  // A one-letter name gets the same refusal text as an empty field.
  EXPECT_NE(boxes[0].find("Τα πεδία όνομα και επίθετο δεν μπορούν να είναι κενά"), std::string::npos);
  EXPECT_NE(boxes[1].find("caption=\"Η καταχώρηση δεν δημιουργήθηκε..\" text=\"Η καταχώρηση δεν δημιουργήθηκε..\""),
            std::string::npos);
  // Keys are typed in US positions and arrive as Greek, so "papas" reads back with a middle sigma
  // at its end.
  EXPECT_EQ(object_value("name"), cp("ν"));
  EXPECT_EQ(object_value("surname"), cp("παπασ"));
  EXPECT_EQ(object_value("code"), "1");
  // After the refused create, the code file holds 0 and the index stays empty.
  EXPECT_EQ(read_bytes(folder / "database.dat"), "0\r\n");
  EXPECT_EQ(database("map.map"), "");
}

TEST_F(NewPersons, CreateWritesThePersonTheIndexAndTheCode) {
  // With the code file at 6, the new person takes code 7 and the file is rewritten to 7.
  write_bytes(folder / "database.dat", "6\r\n");
  run("", [] { new_person_window(); });
  const Box name = box("name"), surname = box("surname"), create = box("create");
  bool created = false;
  // On the Greek layout ';' accents the next vowel and 'w' gives the final sigma, so these keys
  // give νίκος and παπάς.
  const std::string script = type_into(name, "n;ikow") + type_into(surname, "pap;aw") + click_at(create);
  // Create closes the form, so run returns false, while new_person_window itself returns true.
  EXPECT_FALSE(run(script, [&] { created = new_person_window(); }));
  EXPECT_TRUE(created);
  // The file name spells name and surname in Latin letters without the accent, then the code, all
  // joined by underscores.
  EXPECT_EQ(last_created_person_file(), "nikos_papas_7.dat");
  // The new record holds only code, name, surname and a default country, each line ended CR LF.
  EXPECT_EQ(database("nikos_papas_7.dat"), crlf({"CODE(7)", cp("NAME(νίκος)"), cp("SURNAME(παπάς)"), cp("COUNTRY(Ελλάδα)")}));
  EXPECT_EQ(database("map.map"), "nikos_papas_7.dat\r\n");
  EXPECT_EQ(read_bytes(folder / "database.dat"), "7\r\n");
}

TEST_F(NewPersons, ADamagedCodeFileRefusesThePersonNamingTheFile) {
  // A code file that is not a number makes the form show "-" for the code.
  write_bytes(folder / "database.dat", "seven\r\n");
  run("", [] { new_person_window(); });
  EXPECT_EQ(object_value("code"), "-");
  const Box name = box("name"), surname = box("surname"), create = box("create");
  const std::string script =
      "answer ok\nanswer ok\n" + type_into(name, "nikos") + type_into(surname, "papas") + click_at(create);
  EXPECT_TRUE(run(script, [] { new_person_window(); }));
  ASSERT_EQ(boxes_seen().size(), 2u);
  // The first of the two boxes names the damaged file; the file keeps its bytes and no index line
  // is added.
  EXPECT_NE(boxes_seen()[0].find("database.dat"), std::string::npos);
  EXPECT_EQ(read_bytes(folder / "database.dat"), "seven\r\n");
  EXPECT_EQ(database("map.map"), "");
  EXPECT_EQ(object_value("name"), cp("νικοσ")) << "typed text put back";
}

TEST_F(NewPersons, ExitLeavesWithoutAPerson) {
  run("", [] { new_person_window(); });
  // created starts true, so only a false return from new_person_window can pass the check.
  bool created = true;
  EXPECT_FALSE(run(click("exit"), [&] { created = new_person_window(); }));
  EXPECT_FALSE(created);
}

// ---------------------------------------------------------------- Find Persons

using FindPersons = ScreensTest;

// "No results" brings the form back with every typed text; a search after
// one box is corrected searches the kept texts of the others too.
TEST_F(FindPersons, NoHitsTellsSoAndBringsTheFormBackWithTheTypedQuery) {
  set_categories({"Ομάδα"});
  // The two persons share name, surname and category value and differ only in area, so the area
  // decides the single final hit.
  put_person("a_b_1.dat", {"CODE(1)", "NAME(Άννα)", "SURNAME(Ρήγα)", "AREA(Λάρισα)", "CUSTOM(1|ΠΑΟΚ)"});
  put_person("a_b_2.dat", {"CODE(2)", "NAME(Άννα)", "SURNAME(Ρήγα)", "AREA(Πάτρα)", "CUSTOM(1|ΠΑΟΚ)"});
  put_index({"a_b_1.dat", "a_b_2.dat"});
  run("", [] { find_persons_window(); });
  // The box positions are read once and reused for later runs, because each run builds the same
  // form again.
  const auto form = layout();
  struct Typed {
    const char* box;
    const char* keys;     // typed in US positions
    const char* greek;    // what the box then holds
  };
  // Country and e-mail are typed although those boxes do not narrow the search (see the next
  // test); this only checks that their text comes back.
  const std::vector<Typed> typed = {{"name", "maria", "μαρια"},      {"area", "larisa", "λαρισα"},
                                    {"cust(1", "paok", "παοκ"},      {"country", "ellada", "ελλαδα"},
                                    {"email", "a", "α"}};
  std::string script = "answer ok\n";
  for (const Typed& t : typed) script += type_into(form.at(t.box), t.keys);
  script += click_at(form.at("search")) + "wait 200\n";

  EXPECT_TRUE(run(script, [] { find_persons_window(); })) << "the form stays";
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_EQ(boxes_seen()[0],
            "box caption=\"No results\" text=\"No matching results for your query\" buttons=OK icon=I answer=ok");
  EXPECT_TRUE(exists("search")) << "the form is built again";
  // Every typed text is back in its box after the form is rebuilt, and the untouched surname stays
  // empty.
  for (const Typed& t : typed) EXPECT_EQ(object_value(t.box), cp(t.greek)) << t.box;
  EXPECT_EQ(object_value("surname"), "");
  EXPECT_EQ(find_persons_custom_query(1), cp("παοκ")) << "the query text outlives the form";

  // The name corrected, the rest searched as kept: only the person of the
  // typed area is listed.
  script += edit_into(form.at("name"), "key END\nkey BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\n"
                                       "key BACKSPACE\ntype anna") +
            click_at(form.at("search")) + "wait 200\n";
  // script still begins with the first search, so this run replays it, its "No results" box
  // included, before the corrected name; that box is the one box counted.
  EXPECT_TRUE(run(script, [] { find_persons_window(); })) << "the list runs";
  EXPECT_EQ(boxes_seen().size(), 1u);
  // With name αννα, area λαρισα and category παοκ only a_b_1 matches; αννα finding Άννα and λαρισα
  // finding Λάρισα mean the match passes over case and accent.
  EXPECT_EQ(search_hit_file(1), "a_b_1.dat");
  EXPECT_EQ(search_hit_file(2), "") << "one hit";
}

// Each box of the form searches its own field: one person for every field
// holds the same text in that field only, and the text typed into a box
// lists exactly the persons whose own field holds it (the telephone box
// both telephones). The boxes that are shown but not searched list
// everyone.
TEST_F(FindPersons, EachBoxSearchesItsOwnFieldOnly) {
  set_categories({"Ομάδα", "Χόμπι"});
  // Each person holds "12" in exactly one field; every filler line is built so it cannot contain
  // "12".
  const std::vector<std::pair<std::string, std::string>> persons = {
      {"code", "CODE(12)"},          {"name", "NAME(12)"},         {"surname", "SURNAME(12)"},
      {"area", "AREA(12)"},          {"profession", "PROFESSION(12)"}, {"telephone", "TELEPHONE(12)"},
      {"cellphone", "CELLPHONE(12)"}, {"day", "BIRTH(12|1|1990)"},  {"month", "BIRTH(1|12|1990)"},
      {"year", "BIRTH(1|1|12)"},     {"custom1", "CUSTOM(1|12)"},  {"custom2", "CUSTOM(2|12)"},
      {"country", "COUNTRY(12)"},    {"address", "ADDRESS(12)"},   {"areacode", "AREACODE(12)"},
      {"email", "EMAIL(12)"}};
  std::vector<std::string> index, everyone;
  // Codes for the other fifteen persons run from 20 to 34, none of which contains "12", so only
  // code.dat matches the id box.
  int code = 20;
  for (const auto& [who, line] : persons) {
    std::vector<std::string> lines;
    // The person whose own field is code, name or surname gets its "12" line in place of the
    // filler for that field.
    if (who != "code") lines.push_back("CODE(" + std::to_string(code++) + ")");
    if (who != "name") lines.push_back("NAME(Όνομα)");
    if (who != "surname") lines.push_back("SURNAME(Επίθετο)");
    lines.push_back(line);
    put_person(who + ".dat", lines);
    index.push_back(who + ".dat");
  }
  put_index(index);
  // everyone is the full index in its order; the unsearched boxes must list every person in that
  // order.
  everyone = index;
  run("", [] { find_persons_window(); });
  const auto form = layout();

  struct Case {
    const char* box;
    std::vector<std::string> listed;
  };
  const std::vector<Case> cases = {
      {"id", {"code.dat"}},
      {"name", {"name.dat"}},
      {"surname", {"surname.dat"}},
      {"area", {"area.dat"}},
      {"profession", {"profession.dat"}},
      {"telephone", {"telephone.dat", "cellphone.dat"}},
      {"date_d", {"day.dat"}},
      {"date_m", {"month.dat"}},
      {"date_y", {"year.dat"}},
      {"cust(1", {"custom1.dat"}},
      {"cust(2", {"custom2.dat"}},
      {"country", everyone},
      {"address", everyone},
      {"addresscode", everyone},
      {"email", everyone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    // Each case types "12" into a single box of a fresh form before searching, so only that box
    // carries a query.
    const std::string script = type_into(form.at(c.box), "12") + click_at(form.at("search")) + "wait 200\n";
    EXPECT_TRUE(run(script, [] { find_persons_window(); })) << "the list runs";
    EXPECT_TRUE(boxes_seen().empty()) << testing::PrintToString(boxes_seen());
    std::vector<std::string> listed;
    // Hits are read from 1 until search_hit_file returns an empty name, so listed keeps hit order.
    for (int n = 1; !search_hit_file(n).empty(); ++n) listed.push_back(search_hit_file(n));
    // The telephone box matches both TELEPHONE and CELLPHONE, and each date box matches only its
    // own part of BIRTH.
    EXPECT_EQ(listed, c.listed);
  }
}

TEST_F(FindPersons, ASearchWithHitsEndsTheWindowWhenTheListIsLeft) {
  put_person("a_b_1.dat", {"CODE(1)", "NAME(Άννα)", "SURNAME(Ρήγα)"});
  put_index({"a_b_1.dat"});
  run("", [] { find_persons_window(); });
  const Box search = box("search");
  // A bare result page with an empty query is built only to read where its exit button sits.
  run("", [] { search_persons(0, PERSONQUERY{}, 0); });
  const Box leave = box("exit");
  // The search shows the list with its one person, and leaving it ends find_persons_window, so run
  // returns false.
  EXPECT_FALSE(run(click_at(search) + "wait 200\n" + click_at(leave), [] { find_persons_window(); }));
}

// ---------------------------------------------------------------- Open Person

class OpenPerson : public ScreensTest {
 protected:
  // Every OpenPerson test starts with the form's box positions in `form`; tests that set
  // categories rebuild the window and read them again.
  void SetUp() override {
    ScreensTest::SetUp();
    run("", [] { open_person_window(); });
    form = layout();
  }
  // Builds script text: a click at the named box's recorded position, then a 100 ms wait.
  std::string press(const char* name) { return click_at(form.at(name)) + "wait 100\n"; }
  std::map<std::string, Box> form;
};

TEST_F(OpenPerson, ADateTypedInLettersSavesAsZero) {
  put_person("p_q_3.dat", {"CODE(3)", "NAME(Πέτρος)", "SURNAME(Κύρου)", "BIRTH(1|2|1990)"});
  load_person("p_q_3.dat");
  // The day gets letters in place of its digit and the year gets a letter typed in; both save as 0
  // while the month saves 12.
  const std::string script = edit_into(form.at("imerominia_d"), "key BACKSPACE\ntype ab") +
                             edit_into(form.at("imerominia_m"), "key BACKSPACE\ntype 12") +
                             type_into(form.at("imerominia_y"), "x") + press("save");
  EXPECT_TRUE(run(script, [] { open_person_window(); }));
  EXPECT_TRUE(boxes_seen().empty());
  // The saved file keeps only the lines the record had, in their order, ended CR LF.
  EXPECT_EQ(database("p_q_3.dat"), crlf({"CODE(3)", cp("NAME(Πέτρος)"), cp("SURNAME(Κύρου)"), "BIRTH(0|12|0)"}));
}

// A person file written elsewhere, its lines ended in CR LF, LF alone, CR
// alone or all three, opens with every field in the form, and a save with
// nothing changed writes the same lines, ended CR LF.
TEST_F(OpenPerson, APersonFileWithAnyLineEndsOpensWhole) {
  set_categories({"Ομάδα", "Χόμπι"});
  run("", [] { open_person_window(); });  // the form with the categories
  form = layout();
  std::vector<std::string> lines;
  for (const char* l : {"CODE(5)", "NAME(Πέτρος)", "SURNAME(Κύρου)", "AREA(Κέρκυρα)", "TELEPHONE(2661012345)",
                        "CUSTOM(1|Α1)", "CUSTOM(2|σκάκι)", "BIRTH(3|4|1985)"})
    lines.push_back(cp(l));
  // Each style rewrites the same lines with its own line ends, and the person is loaded afresh
  // before a save that changes nothing.
  for (const line_ends::Style& style : line_ends::styles()) {
    SCOPED_TRACE(style.name);
    write_bytes(folder / "Database" / "p_q_5.dat", line_ends::joined(lines, style));
    load_person("p_q_5.dat");
    EXPECT_TRUE(run(press("save"), [] { open_person_window(); }));
    EXPECT_TRUE(boxes_seen().empty());
    EXPECT_EQ(object_value("code"), "5");
    EXPECT_EQ(object_value("name"), cp("Πέτρος"));
    EXPECT_EQ(object_value("surname"), cp("Κύρου"));
    EXPECT_EQ(object_value("area"), cp("Κέρκυρα"));
    EXPECT_EQ(object_value("telephone"), "2661012345");
    EXPECT_EQ(object_value("cust(1"), cp("Α1"));
    EXPECT_EQ(object_value("cust(2"), cp("σκάκι"));
    // The saved file equals the input lines ended CR LF, whatever line ends the input had.
    EXPECT_EQ(database("p_q_5.dat"), crlf(lines));
  }
}

TEST_F(OpenPerson, ARefusedSaveTellsWhyAndKeepsTheTypedText) {
  put_person("p_q_3.dat", {"CODE(3)", "NAME(Πέτρος)", "SURNAME(Κύρου)"});
  load_person("p_q_3.dat");
  const std::string before = database("p_q_3.dat");
  // Parentheses typed into area make the save refuse, and the one queued answer closes that box.
  const std::string script = "answer ok\n" + type_into(form.at("area"), "(x)") + press("save");
  EXPECT_TRUE(run(script, [] { open_person_window(); }));
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_NE(boxes_seen()[0].find("Η αποθήκευση δεν έγινε"), std::string::npos);
  const std::string typed = object_value("area");
  // The area text stays as typed: three bytes, opened and closed by the parentheses.
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_EQ(typed.front(), '(');
  EXPECT_EQ(typed.back(), ')');
  EXPECT_EQ(database("p_q_3.dat"), before);
}

// A person file of exactly the reader's bound, written by hand with lines
// the record does not hold: a save that would make it longer is refused
// with a box that says why, and the file stays byte for byte.
TEST_F(OpenPerson, ASaveThatWouldPassTheReadersBoundTellsWhyAndWritesNothing) {
  // Adds NOTE lines of 1001 bytes each (5 for "NOTE(", 993 letters, 3 for ")\r\n") while more than
  // 1000 bytes remain below the bound.
  std::string file = crlf({"CODE(3)", cp("NAME(Πέτρος)"), cp("SURNAME(Κύρου)")});
  while (file.size() + 1000 < static_cast<std::size_t>(MAX_PERSON_FILE_BYTES)) file += "NOTE(" + std::string(993, 'x') + ")\r\n";
  // The last NOTE line's 8 bytes of framing, plus MAX_PERSON_FILE_BYTES - size - 8 letters, bring
  // the file to exactly the bound.
  file += "NOTE(" + std::string(static_cast<std::size_t>(MAX_PERSON_FILE_BYTES) - file.size() - 8, 'y') + ")\r\n";
  ASSERT_EQ(file.size(), static_cast<std::size_t>(MAX_PERSON_FILE_BYTES));
  write_bytes(folder / "Database" / "p_q_3.dat", file);
  load_person("p_q_3.dat");
  // Any added area code makes the file longer than the bound, so the save must be refused.
  const std::string script = "answer ok\n" + type_into(form.at("areacode"), "49100") + press("save");
  EXPECT_TRUE(run(script, [] { open_person_window(); }));
  ASSERT_EQ(boxes_seen().size(), 1u);
  const std::string box = boxes_seen()[0];
  // The box must name the failure, the byte count 1048576, the file and the word ολόκληρο.
  for (const char* piece : {"Η αποθήκευση δεν έγινε", "1048576 bytes", "p_q_3.dat", "ολόκληρο"})
    EXPECT_NE(box.find(piece), std::string::npos) << piece << " in " << box;
  EXPECT_EQ(object_value("areacode"), "49100");  // the typed text stays
  EXPECT_EQ(database("p_q_3.dat"), file);
}

TEST_F(OpenPerson, CategoriesTheWindowCannotShowKeepTheirValuesOnSave) {
  // Twenty categories are defined where Open Person shows 12, so CUSTOM 13 to 20 have no box in
  // the form.
  set_categories(categories(20));
  run("", [] { open_person_window(); });  // the form with the categories
  form = layout();
  std::vector<std::string> lines = {"CODE(3)", "NAME(Πέτρος)", "SURNAME(Κύρου)"};
  for (int i = 1; i <= 20; ++i) lines.push_back("CUSTOM(" + std::to_string(i) + "|v" + std::to_string(i) + ")");
  lines.push_back("BIRTH(0|0|0)");
  put_person("p_q_3.dat", lines);
  load_person("p_q_3.dat");
  const std::string script = edit_into(form.at("cust(2"), "key BACKSPACE\nkey BACKSPACE\nkey F1\ntype new") + press("save");
  run(script, [] { open_person_window(); });
  // lines[4] is the CUSTOM(2|...) line, after the three fixed lines and CUSTOM(1|...); only it
  // changes, while the unshown categories and BIRTH stay in place.
  lines[4] = "CUSTOM(2|new)";
  std::vector<std::string> expected;
  for (const std::string& l : lines) expected.push_back(cp(l));
  EXPECT_EQ(database("p_q_3.dat"), crlf(expected));
}

TEST_F(OpenPerson, TheCommentDocumentIsMadeOnceAndReachesTheEditorAsOneArgument) {
  // This file name holds blanks and double quotes, yet it must reach the editor as one argument.
  const std::string file = "anna maria_o \"k\"_3.dat";
  put_person(file, {"CODE(3)", "NAME(Άννα Μαρία)", "SURNAME(Ο \"Κ\")"});
  load_person(file);
  ASSERT_EQ(current_person_file(), file);
  // Whether this machine has no word processor, so that the editor path
  // asks first.
  host::headless::set_script("answer no\n");
  document_editor_path();
  // asks is true when document_editor_path left transcript lines under the scripted "answer no",
  // that is, when it showed a box first.
  const bool asks = !host::transcript_lines().empty();
  host::transcript_clear();

  std::vector<std::vector<std::string>> seen;
  // Every launch is captured as program plus arguments and reported as succeeded, so no editor
  // starts.
  host::set_run_handler([&](const host::RunRequest& r) {
    std::vector<std::string> argv = {r.program};
    argv.insert(argv.end(), r.args.begin(), r.args.end());
    seen.push_back(argv);
    return host::RunResult{true, 0, 0};
  });
  // Each press of infos needs two more answers when the editor path asks first.
  const std::string answers = asks ? "answer no\nanswer ok\nanswer no\nanswer ok\n" : "answer ok\nanswer ok\n";
  // The document sits beside the person file with .odt in place of .dat, under program_folder()
  // and a backslash path.
  const std::string document = program_folder() + "Database\\anna maria_o \"k\"_3.odt";
  EXPECT_TRUE(run(answers + press("infos"), [] { open_person_window(); }));
  // The first press creates the document, empty.
  EXPECT_TRUE(in_database("anna maria_o \"k\"_3.odt"));
  EXPECT_EQ(database("anna maria_o \"k\"_3.odt"), "");
  write_bytes(folder / "Database" / "anna maria_o \"k\"_3.odt", "written by the editor");
  // The second press must launch the editor on the existing document without rewriting it.
  EXPECT_TRUE(run(answers + press("infos"), [] { open_person_window(); }));
  host::set_run_handler(nullptr);
  EXPECT_EQ(database("anna maria_o \"k\"_3.odt"), "written by the editor") << "kept on the second press";
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& argv : seen) {
    // Each launch carries exactly one argument, the full document path with its blanks and quotes.
    ASSERT_EQ(argv.size(), 2u) << testing::PrintToString(argv);
    EXPECT_EQ(argv[1], document);
  }
  const std::vector<std::string> boxes = boxes_seen();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find("Πατήστε OK όταν ολοκληρώσετε την εργασία σας"), std::string::npos);
}

TEST_F(OpenPerson, ExitAndTheCloseControlLeaveWithTheExitRequestCleared) {
  put_person("p_q_3.dat", {"CODE(3)", "NAME(Πέτρος)", "SURNAME(Κύρου)"});
  for (const char* control : {"exit", "wnd_exit"}) {
    SCOPED_TRACE(control);
    load_person("p_q_3.dat");
    // Leaving makes run return false; afterwards both exit objects read "1" and the form still
    // holds the loaded person's values.
    EXPECT_FALSE(run(press(control), [] { open_person_window(); }));
    EXPECT_EQ(object_value("exit"), "1");
    EXPECT_EQ(object_value("wnd_exit"), "1");
    EXPECT_EQ(object_value("name"), cp("Πέτρος"));
    EXPECT_EQ(object_value("code"), "3");
  }
}

// Delete from the result list: NO changes nothing, YES removes the file and
// the index line and brings the page back with the person's button; the
// button then opens no form, only the box that the person has no file. An
// Open Person window on a person without a file refuses save, the comment
// document and delete with that box.
TEST_F(OpenPerson, DeleteFromTheResultList) {
  put_person("a_b_1.dat", {"CODE(1)", "NAME(Άννα)", "SURNAME(Ρήγα)"});
  put_person("c_d_2.dat", {"CODE(2)", "NAME(Ίων)", "SURNAME(Δράγα)"});
  put_index({"a_b_1.dat", "c_d_2.dat"});
  // The result page is built with an empty query, which lists both indexed persons.
  run("", [] { search_persons(0, PERSONQUERY{}, 0); });
  const Box first = box(cp("selection(1,,Άννα Ρήγα"));
  // The first delete is answered no and changes nothing; the second is answered yes.
  const std::string script = click_at(first) + "wait 100\nanswer no\n" + press("delete") + "answer yes\n" +
                             press("delete") + "wait 200\n";
  EXPECT_TRUE(run(script, [] { search_persons(0, PERSONQUERY{}, 0); }));
  EXPECT_FALSE(in_database("a_b_1.dat"));
  EXPECT_EQ(database("map.map"), "c_d_2.dat\r\n");
  // Only the two confirmation boxes appear, the first answered no; no box follows the deletion.
  ASSERT_EQ(boxes_seen().size(), 2u);
  EXPECT_NE(boxes_seen()[0].find("caption=\"Επιβεβαίωση διαγραφής\""), std::string::npos);
  EXPECT_NE(boxes_seen()[0].find("answer=no"), std::string::npos);
  EXPECT_TRUE(exists(cp("selection(1,,Άννα Ρήγα"))) << "the page came back with the button";
  EXPECT_TRUE(exists("exit"));
  EXPECT_FALSE(fs::exists(folder / "query_interaction"));

  // Again, with the deleted person chosen once more: the box, no form.
  const std::string no_file = "box caption=\" \" text=\"Η καταχώρηση δεν έχει αρχείο στη βάση δεδομένων (ίσως έχει "
                              "διαγραφεί).\\nΗ ενέργεια δεν έγινε.\" buttons=OK icon=! answer=ok";
  // The file and its index line are restored, so the replayed script deletes again before the new
  // click on the hit.
  put_person("a_b_1.dat", {"CODE(1)", "NAME(Άννα)", "SURNAME(Ρήγα)"});
  put_index({"a_b_1.dat", "c_d_2.dat"});
  EXPECT_TRUE(run(script + click_at(first) + "wait 100\nanswer ok\nwait 200\n",
                  [] { search_persons(0, PERSONQUERY{}, 0); }));
  // The third box is the no-file box shown on choosing the deleted person, and no Open Person form
  // opens.
  ASSERT_EQ(boxes_seen().size(), 3u) << testing::PrintToString(boxes_seen());
  EXPECT_EQ(boxes_seen()[2], no_file);
  EXPECT_FALSE(exists("delete")) << "no form";
  EXPECT_TRUE(exists(cp("selection(1,,Άννα Ρήγα")));
  EXPECT_EQ(database("map.map"), "c_d_2.dat\r\n");

  // An empty file name opens the form with no person file behind it.
  load_person("");
  EXPECT_TRUE(run("answer ok\n" + press("save") + "answer ok\n" + press("infos") + "answer ok\n" + press("delete"),
                  [] { open_person_window(); }));
  // Save, infos and delete each give the same no-file box, launch nothing, and leave the index as
  // it was.
  EXPECT_EQ(boxes_seen(), std::vector<std::string>(3, no_file));
  EXPECT_TRUE(transcript_lines_starting("run ").empty());
  EXPECT_EQ(database("map.map"), "c_d_2.dat\r\n");
}

// The custom boxes of the shipped categories, found through a hit as a
// user finds a person: a number longer than "Φαξ" holds typed, the box edited
// again and left with ESCAPE, the number copied and pasted through the
// right-click menu into "Εταιρεία", "Σύζυγος" and "Όνομα εορτής", F5.
// Outside the edited boxes' frames the window is as it was before the
// first click (after an F5 of its own).
TEST_F(OpenPerson, ATextLongerThanItsBoxStaysInsideTheBox) {
  // With this order cust(1 is Φαξ, and cust(3, cust(5 and cust(6 are Εταιρεία, Σύζυγος and Όνομα
  // εορτής.
  set_categories({"Φαξ", "Τηλέφωνο εργασίας", "Εταιρεία", "Ιστοσελίδα", "Σύζυγος", "Όνομα εορτής"});
  run("", [] { open_person_window(); });
  form = layout();
  put_person("a_b_1.dat", {"CODE(1)", "NAME(Άννα)", "SURNAME(Ρήγα)"});
  put_index({"a_b_1.dat"});
  run("", [] { search_persons(0, PERSONQUERY{}, 0); });
  const std::string open = click_at(box(cp("selection(1,,Άννα Ρήγα"))) + "wait 300\n";
  // F5 redraws every object; the screen before has had its F5 too.
  EXPECT_TRUE(run(open + "key F5\nwait 300\n", [] { search_persons(0, PERSONQUERY{}, 0); }));
  ASSERT_TRUE(exists("cust(6"));
  // before holds its own copy of the frame, so later runs cannot change the reference.
  const std::vector<Colour> before = last_frame();

  const Box fax = form.at("cust(1");
  // Script for the context menu: focus the box, right-click inside it, move down `downs` entries,
  // choose with ENTER, then press ENTER once more after a wait.
  auto menu = [](const Box& b, int downs) {
    std::string s = click_at(b) + "wait 100\nclick " + std::to_string(b.x1 + 10) + " " + std::to_string(b.y1 + 8) +
                    " right\nwait 100\n";
    for (int i = 0; i < downs; ++i) s += "key DOWN\n";
    return s + "key ENTER\nwait 1000\nkey ENTER\nwait 100\n";
  };
  // A 20-digit number, longer than the fax box, is typed; the box is clicked again and left with
  // ESCAPE before the copy.
  std::string script = open + type_into(fax, "21055500001234567890") + click_at(fax) + "wait 1000\nkey ESCAPE\nwait 100\n" +
                       menu(fax, 1);  // copy
  std::vector<Box> edited = {fax};
  for (const char* name : {"cust(3", "cust(5", "cust(6"}) {
    script += menu(form.at(name), 2);  // paste
    edited.push_back(form.at(name));
  }
  script += "key F5\nwait 300\n";
  EXPECT_TRUE(run(script, [] { search_persons(0, PERSONQUERY{}, 0); }));
  EXPECT_EQ(object_value("cust(1"), "21055500001234567890");
  EXPECT_EQ(object_value("cust(6"), "21055500001234567890");

  const std::vector<Colour>& now = last_frame();
  ASSERT_EQ(now.size(), before.size());
  // The frame is 640 pixels wide, and its height comes from the pixel count.
  const int w = 640, h = int(now.size()) / w;
  int differ = 0, left = w, right = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x >= w - 6 && x <= w - 5 && y >= h - 6 && y <= h - 5) continue;  // the turn's activity dot
      bool in_box = false;
      // A pixel counts as inside an edited box from one pixel left of and above its top-left
      // corner, to its right edge, and down to one text line plus 8 below its top.
      for (const Box& b : edited)
        in_box = in_box || (x >= b.x1 - 1 && x <= b.x2 && y >= b.y1 - 1 && y <= b.y1 + text_height("A") + 8);
      if (in_box || now[size_t(y) * w + x] == before[size_t(y) * w + x]) continue;
      // F5 shows the focused box's dotted frame again.
      const OBJECTDATA& f = object_data(toolkit_state().focused_object);
      const bool frame = ((y == f.Y1 || y == f.Y2 - 1) && x >= f.X1 && x <= f.X2) ||
                         ((x == f.X1 || x == f.X2 - 1) && y >= f.Y1 && y <= f.Y2);
      if (frame && toolkit_state().framed_object == toolkit_state().focused_object &&
          now[size_t(y) * w + x] == make_colour(255, 255, 50))
        continue;
      ++differ;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  // On failure the message gives the x range over which stray pixels lay.
  EXPECT_EQ(differ, 0) << "pixels changed outside the boxes, from x " << left << " to " << right;
}

// The NAME of the result page's button that shows the person's name.
std::string hit_named(const std::string& shown) {
  for (int i = 1; i <= object_count(); ++i) {
    const OBJECTDATA& o = object_data(i);
    // rfind at position 0 is a prefix test; EXTRA1 must equal the shown caption.
    if (o.NAME.rfind("selection(", 0) == 0 && o.EXTRA1 == shown) return o.NAME;  // the caption
  }
  // Records a non-fatal failure and returns an empty name.
  ADD_FAILURE() << "no hit shows " << utf8(shown);
  return "";
}

// A hit opens, and its delete removes, exactly the file its own index line
// names, whatever that name holds: a line holding "," beside the file its
// first part names, and a name holding ", " as older versions made them
// (with a file named by its first part beside it).
TEST_F(OpenPerson, AHitOpensAndDeletesExactlyTheFileItsIndexLineNames) {
  struct Person {
    std::string file, name, surname;
  };
  struct Case {
    const char* what;
    std::vector<Person> listed;
    std::vector<Person> unlisted;
    size_t chosen;  // the hit, from 1
  };
  // evil's file name begins with the victim's file name and a comma; it is the chosen hit, so
  // opening it must not read the victim's file.
  const Person victim{"victim_vvv_1.dat", "Βίκτωρ", "Θύμα"}, evil{"victim_vvv_1.dat,evil_2.dat", "Κακός", "Λύκος"};
  // legacy's name holds ", ", and first_part is an unlisted file named by what comes before the
  // comma; it must stay untouched.
  const Person legacy{"anna, maria_papa_3.dat", "Άννα, Μαρία", "Παπά"}, first_part{"anna", "Δόλωμα", "Δολώματος"};
  for (const Case& c : std::vector<Case>{{"a line holding a comma", {victim, evil}, {}, 2},
                                         {"a name holding a comma and a blank", {legacy}, {first_part}, 1}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> index;
    // Unlisted persons get files but no index line.
    for (const std::vector<Person>* group : {&c.listed, &c.unlisted})
      for (const Person& p : *group)
        put_person(p.file, {"CODE(1)", "NAME(" + p.name + ")", "SURNAME(" + p.surname + ")"});
    for (const Person& p : c.listed) index.push_back(p.file);
    put_index(index);
    const Person& chosen = c.listed[c.chosen - 1];
    run("", [] { search_persons(0, PERSONQUERY{}, 0); });
    // The click script targets the hit whose caption is the name and surname joined by a blank.
    const std::string hit = click(hit_named(cp(chosen.name + " " + chosen.surname)));

    EXPECT_TRUE(run(hit, [] { search_persons(0, PERSONQUERY{}, 0); }));
    EXPECT_TRUE(exists("delete")) << "the Open Person window";
    EXPECT_EQ(object_value("name"), cp(chosen.name));
    EXPECT_EQ(object_value("surname"), cp(chosen.surname));

    // The same hit is opened again and deleted, with the confirmation answered yes.
    EXPECT_TRUE(run(hit + "answer yes\n" + press("delete") + "wait 200\n", [] { search_persons(0, PERSONQUERY{}, 0); }));
    EXPECT_FALSE(in_database(chosen.file));
    std::vector<std::string> left;
    for (const Person& p : c.listed)
      if (p.file != chosen.file) left.push_back(p.file);
    // The index keeps the other listed lines, in their order.
    EXPECT_EQ(database("map.map"), crlf(left));
    for (const std::vector<Person>* group : {&c.listed, &c.unlisted})
      for (const Person& p : *group)
        if (p.file != chosen.file) {
          EXPECT_TRUE(in_database(p.file)) << p.file;
        }
    // The files are removed so the next case starts without them; removing a file that is already
    // deleted just returns false.
    for (const Person& p : c.listed) fs::remove(folder / "Database" / p.file);
    for (const Person& p : c.unlisted) fs::remove(folder / "Database" / p.file);
  }
}

}  // namespace
}  // namespace screens_test
