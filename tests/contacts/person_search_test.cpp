// The person search and its result pages: paging over a long index with
// missing files and empty lines, the page layout inside the window, the
// custom query kept for later pages, a "next(" page without hits, the
// silent mode of the holidays window, and the current person put back.
#include <set>
#include <string>
#include <vector>

#include "contacts/screens.h"
#include "gui/painters.h"
#include "host/display.h"
#include "person_screens_fixture.h"
#include "refusing_files.h"
#include "tests/platform/line_ends.h"

namespace screens_test {
namespace {

const std::vector<std::string> kFirstNames = {
    "Γιώργος", "Μαρία",  "Ιωάννης", "Ελένη",  "Κωνσταντίνος", "Αικατερίνη", "Δημήτριος", "Βασιλική",
    "Νίκος",   "Άννα",   "Παναγιώτης", "Σοφία", "Χαράλαμπος", "Ευαγγελία", "Ζωή", "Ηλίας",
    "Θεοδώρα", "Λάμπρος", "Ξανθή", "Σπυρίδων", "Φώτης", "Χρυσούλα", "Ίων", "Ροδάνθη"};
const std::vector<std::string> kSurnames = {
    "Παπαδόπουλος", "Κωνσταντινίδης", "Γεωργίου", "Νικολάου", "Οικονόμου", "Παπαγεωργίου", "Ιωάννου",
    "Βλάχος", "Αλεξανδροπούλου", "Χατζηδημητρίου", "Ρήγας", "Ζαχαρίου", "Λαμπράκης", "Σταυρόπουλος",
    "Κατσαρός", "Μπακογιάννη", "Πολυχρονόπουλος", "Ξενάκης", "Θεοχάρης", "Χατζηκωνσταντινοπουλοπούλου"};

// One hit button as the page shows it.
struct Hit {
  int number;
  std::string file;
  std::string shown;
  Box edges;
};
// What one page holds.
struct Page {
  std::vector<Hit> hits;
  int next = -1;  // the "next(" count, -1 without the button
  bool exit = false;
  std::vector<std::string> outside;
  int objects = 0;
};

// The page in the object table, read from the NAMEs as the user's clicks
// would send them.
Page read_page() {
  Page p;
  for (int i = 1; i <= object_count(); ++i) {
    const OBJECTDATA& o = object_data(i);
    if (o.NAME.rfind("selection(", 0) == 0) {
      // "selection(" n ",," shown: the file stands in the page's table.
      const std::string rest = o.NAME.substr(10);
      const size_t c1 = rest.find(',');
      EXPECT_EQ(rest.substr(c1, 2), ",,") << o.NAME;
      const int n = std::stoi(rest.substr(0, c1));
      p.hits.push_back({n, search_hit_file(n), rest.substr(c1 + 2), {o.X1, o.Y1, o.X2, o.Y2}});
    } else if (o.NAME.rfind("next(", 0) == 0) {
      p.next = std::stoi(o.NAME.substr(5));
    } else if (o.NAME == "exit") {
      p.exit = true;
    }
  }
  p.outside = ScreensTest::outside_window();
  p.objects = object_count();
  return p;
}

class Search : public ScreensTest {
 protected:
  void TearDown() override {
    refusing_files::refuse_nothing();
    ScreensTest::TearDown();
  }
  // Persons 1..n with names of mixed lengths; every 17th listed person has
  // no file and every 23rd line of the index is empty. Answers the index
  // lines; `files` gets the listed persons whose file exists, in order.
  std::vector<std::string> make_persons(int n, std::vector<std::string>& files,
                                        const std::function<std::vector<std::string>(int)>& extra = nullptr) {
    std::vector<std::string> index;
    for (int i = 1; i <= n; ++i) {
      if (i % 23 == 0) index.push_back("");
      const std::string name = kFirstNames[i % kFirstNames.size()];
      const std::string surname = kSurnames[(i * 7) % kSurnames.size()];
      const std::string file = person_file_name(std::to_string(i), cp(name), cp(surname));
      index.push_back(file);
      if (i % 17 == 0) continue;
      std::vector<std::string> lines = {"CODE(" + std::to_string(i) + ")", "NAME(" + name + ")",
                                        "SURNAME(" + surname + ")", "COUNTRY(Ελλάδα)"};
      if (extra)
        for (const std::string& l : extra(i)) lines.push_back(l);
      put_person(file, lines);
      files.push_back(file);
    }
    put_index(index);
    return index;
  }

  // Runs one page from the start line with an empty script: the page is
  // built and its list runs until the window closes.
  Page page_from(int start, const PERSONQUERY& q, int custom_count = 0) {
    bool listed = run("", [&] { search_persons(start, q, custom_count); });
    Page p = read_page();
    if (!listed) p.objects = -p.objects;  // the call returned: no list ran
    return p;
  }
};

TEST_F(Search, PagesOfThreeHundredPersonsJoinToEveryHitOnceInsideTheWindow) {
  std::vector<std::string> files;
  const std::vector<std::string> index = make_persons(300, files);
  const PERSONQUERY everyone;

  std::vector<std::string> joined;
  int start = 0, pages = 0;
  for (;;) {
    SCOPED_TRACE("page from line " + std::to_string(start));
    const Page p = page_from(start, everyone);
    ++pages;
    ASSERT_FALSE(p.hits.empty());
    EXPECT_GT(p.objects, 0) << "the list runs";
    EXPECT_LE(p.objects, OBJECT_SLOTS);
    EXPECT_TRUE(p.outside.empty()) << testing::PrintToString(p.outside);
    EXPECT_TRUE(p.exit);
    EXPECT_EQ(p.hits.front().edges.x1, 15);
    EXPECT_EQ(p.hits.front().edges.y1, 50);
    int widest = 110;
    for (size_t i = 0; i < p.hits.size(); ++i) {
      const Hit& h = p.hits[i];
      EXPECT_EQ(h.number, int(i) + 1);
      joined.push_back(h.file);
      if (i == 0) continue;
      const Box& before = p.hits[i - 1].edges;
      widest = std::max(widest, before.x2);
      if (h.edges.x1 == before.x1) {
        EXPECT_EQ(h.edges.y1, before.y2 + 10) << h.file;
      } else {
        EXPECT_GT(before.y2, 460) << "a new column only after a full one";
        EXPECT_EQ(h.edges.y1, 50);
        EXPECT_EQ(h.edges.x1, widest + 10);
      }
    }
    if (p.next < 0) break;
    // "next(" counts the lines up to and with the last hit's line.
    const int last_line = int(std::find(index.begin(), index.end(), p.hits.back().file) - index.begin()) + 1;
    EXPECT_GE(p.next, last_line);
    ASSERT_GT(p.next, start);
    start = p.next;
    ASSERT_LT(pages, 40);
  }
  EXPECT_GT(pages, 3);
  EXPECT_EQ(joined, files) << "every listed person with a file, once, in index order";
}

TEST_F(Search, AHitThatWouldLeaveNoRoomForThePagingButtonsStartsTheNextPage) {
  // Short names fill the columns; a very wide one comes low in a column
  // once the columns have moved right, where "next(" and "exit" would not fit
  // below it.
  std::vector<std::string> index;
  const std::string wide = "Χατζηκωνσταντινοπουλοπούλου Αλεξανδροπουλοπούλου";
  for (int i = 1; i <= 80; ++i) {
    const bool is_wide = (i % 13 == 12);  // the 12th of each column of 13
    const std::string name = is_wide ? wide : "Ίων";
    const std::string file = "p" + std::to_string(i) + ".dat";
    put_person(file, {"CODE(" + std::to_string(i) + ")", "NAME(" + name + ")", "SURNAME(Ρήγας)"});
    index.push_back(file);
  }
  put_index(index);
  std::set<std::string> seen;
  int start = 0;
  for (int pages = 0; pages < 20; ++pages) {
    const Page p = page_from(start, PERSONQUERY{});
    EXPECT_TRUE(p.outside.empty()) << "page from " << start << ": " << testing::PrintToString(p.outside);
    for (const Hit& h : p.hits) {
      EXPECT_TRUE(seen.insert(h.file).second) << h.file << " twice";
      EXPECT_LE(h.edges.x2 - h.edges.x1 + 1, 640);
      if (h.shown != cp(wide + " Ρήγας")) continue;
      // the NAME keeps the whole name even where the caption is cut
      EXPECT_EQ(object_data(find_object("selection(" + std::to_string(h.number) + ",," + h.shown)).NAME,
                "selection(" + std::to_string(h.number) + ",," + cp(wide + " Ρήγας"));
    }
    if (p.next < 0) break;
    start = p.next;
  }
  EXPECT_EQ(seen.size(), 80u);
}

// A caption of narrow letters is cut to within a pixel of the widest the
// page allows; its button still ends inside the window's frame. The frame's
// pixels on the page are those of the frame drawn alone.
TEST_F(Search, TheWidestCaptionsKeepTheirButtonsOffTheFrame) {
  auto times = [](int n, const std::string& letter) {
    std::string r;
    for (int i = 0; i < n; ++i) r += letter;
    return r;
  };
  for (const std::string& name : {times(300, "l"), times(300, "ι"), times(120, "€")}) {
    SCOPED_TRACE(name.substr(0, 6));
    put_person("p1.dat", {"CODE(1)", "NAME(" + name + ")", "SURNAME(x)"});
    put_index({"p1.dat"});
    const Page p = page_from(0, PERSONQUERY{});
    ASSERT_EQ(p.hits.size(), 1u);
    const std::vector<Colour> page = last_frame();

    open_search_results_window();
    const host::Surface& alone = host::framebuffer();
    const Colour inside = alone.get(320, 240);
    int right = alone.width - 1;
    while (right > 0 && alone.get(right, 240) != inside) --right;
    ASSERT_LT(right, alone.width - 1) << "the frame has a right edge";
    EXPECT_LE(p.hits[0].edges.x2, right);
    EXPECT_GT(p.hits[0].edges.x2, right - 10) << "the caption is cut close to the frame";
    int differ = 0;
    for (int y = 0; y < alone.height; ++y)
      for (int x = right + 1; x < alone.width; ++x) differ += page[size_t(y) * alone.width + x] != alone.get(x, y);
    EXPECT_EQ(differ, 0) << "pixels of the right frame drawn over, the frame's inside ends at " << right;
  }
}

// A hit at the top of a later column whose button would end on the first
// column of the frame's right band starts the next page: no button of the
// page reaches the frame.
TEST_F(Search, AHitInALaterColumnThatWouldReachTheFrameStartsTheNextPage) {
  open_search_results_window();
  const host::Surface alone = host::framebuffer();
  const Colour inside = alone.get(320, 240);
  int right = alone.width - 1;
  while (right > 0 && alone.get(right, 240) != inside) --right;
  // A first column of short hits, then one hit: where its button starts.
  std::vector<std::string> index;
  for (int i = 1; i <= 13; ++i) {
    index.push_back("p" + std::to_string(i) + ".dat");
    put_person(index.back(), {"CODE(" + std::to_string(i) + ")", "NAME(ab)", "SURNAME(x)"});
  }
  index.push_back("p14.dat");
  put_person("p14.dat", {"CODE(14)", "NAME(ab)", "SURNAME(x)"});
  put_index(index);
  const Page learned = page_from(0, PERSONQUERY{});
  ASSERT_EQ(learned.hits.size(), 14u);
  const Box later = learned.hits[13].edges;
  ASSERT_GT(later.x1, learned.hits[0].edges.x2) << "the 14th hit opens the second column";
  // Its name made as wide as takes its button's end onto the frame's first
  // column: the caption's width less the short one's is what the button
  // grows by.
  const int short_width = text_width("ab x");
  const int wanted = short_width + (right + 1 - later.x2);
  std::string name;
  for (int m = 0; m < 60 && name.empty(); ++m)
    for (int l = 0; l < 40 && name.empty(); ++l) {
      const std::string n = std::string(size_t(m), 'm') + std::string(size_t(l), 'l');
      if (text_width(n + " x") == wanted) name = n;
    }
  ASSERT_FALSE(name.empty()) << "no name of the width " << wanted;
  put_person("p14.dat", {"CODE(14)", "NAME(" + name + ")", "SURNAME(x)"});
  const Page p = page_from(0, PERSONQUERY{});
  for (const Hit& h : p.hits) EXPECT_LE(h.edges.x2, right) << h.shown;
  EXPECT_EQ(p.hits.size(), 13u) << "the wide hit starts the next page";
  const std::vector<Colour> page = last_frame();
  int differ = 0;
  for (int y = 0; y < alone.height; ++y)
    for (int x = right + 1; x < alone.width; ++x) differ += page[size_t(y) * alone.width + x] != alone.get(x, y);
  EXPECT_EQ(differ, 0) << "pixels of the right frame drawn over";
}

TEST_F(Search, TheCustomQueryOfACategoryHoldsOnTheNextPage) {
  set_categories({"Χόμπι", "Ομάδα"});
  std::vector<std::string> files;
  // Category 2 holds "ΠΑΟΚ" for every third person, among other items.
  make_persons(240, files, [](int i) {
    return std::vector<std::string>{i % 3 == 0 ? "CUSTOM(2|Άρης,ΠΑΟΚ)" : "CUSTOM(2|Ολυμπιακός)",
                                    "CUSTOM(1|ΠΑΟΚ)"};
  });
  std::vector<std::string> expected;
  for (const std::string& f : files) {
    const int code = std::stoi(f.substr(f.rfind('_') + 1));
    if (code % 3 == 0) expected.push_back(f);
  }
  PERSONQUERY q;
  q.custom[1] = cp("παοκ");

  Page first = page_from(0, q, 2);
  ASSERT_GE(first.next, 0) << "more than one page of hits";
  // The user presses "next(" on the first page.
  run("", [&] { search_persons(0, q, 2); });
  const std::string to_next = click("next(" + std::to_string(first.next));
  run(to_next, [&] { search_persons(0, q, 2); });
  const Page second = read_page();
  ASSERT_FALSE(second.hits.empty());
  std::vector<std::string> joined;
  for (const Hit& h : first.hits) joined.push_back(h.file);
  for (const Hit& h : second.hits) joined.push_back(h.file);
  expected.resize(std::min(expected.size(), joined.size()));
  EXPECT_EQ(joined, expected);
}

// A person opened from the first page and deleted there takes its index
// lines out above the "next(" count; the next page still starts with the
// hit after the last one shown, so none is missed or shown twice, also when
// the deleted hit was the page's last, whose line is the last one the page
// read. With NO nothing changes.
// A delete from a page, the page shown again, then "next(": every hit of
// the index as it is now shows once, in order, none skipped. The page comes
// back from "query_interaction", or is made anew from the index when that
// file cannot be written; a link at that name is replaced by the program's
// own file, which goes when the page is back.
TEST_F(Search, AfterADeleteFromAPageTheNextPageStartsAfterTheLastHitShown) {
  run("", [] { open_person_window(); });
  const Box delete_button = box("delete"), leave_person = box("exit");
  enum class Kept { written, cannot_be_written, link_at_it };
  struct Case {
    const char* what;
    const char* answer;
    int also_listed_at;       // a second line naming the deleted person, 0 for none
    std::string also = "";    // that line's spelling, "" : the deleted person's
    bool twin = false;        // that spelling is another person's file, who stays
    bool last_hit = false;    // the page's last hit is deleted, not its 5th
    int page = 1;             // the page the delete is made from
    Kept kept = Kept::written;  // how "query_interaction" takes the page
    // A person file unlisted, a case twin of the deleted person's, so that
    // the second line, in a case of its own, opens one of the two.
    std::string unlisted = "";
  };
  const fs::path kept_page = folder / "query_interaction";
  const fs::path outside = root / "Outside" / "the_users_file";
  for (const Case& c : std::vector<Case>{
           {"deleted", "yes", 0},
           {"deleted, listed twice on the page", "yes", 30},
           {"deleted, listed again on the next page", "yes", 65},
           {"deleted, listed again in capitals on the page", "yes", 30, "P5.DAT"},
           {"deleted, a case twin of its own on the page", "yes", 30, "P5.dat", true},
           {"deleted, a case twin of its own on the next page", "yes", 65, "P5.dat", true},
           {"the page's last hit deleted", "yes", 0, "", false, true},
           {"not deleted", "no", 0},
           {"deleted from the second page, listed on the first", "yes", 10, "", false, false, 2},
           {"deleted from the second page, listed on the first, the page not kept", "yes", 10, "", false, false, 2,
            Kept::cannot_be_written},
           {"deleted, the page not kept", "yes", 0, "", false, false, 1, Kept::cannot_be_written},
           {"deleted, a link at the page's file", "yes", 0, "", false, false, 1, Kept::link_at_it},
           {"not deleted, a link at the page's file", "no", 0, "", false, false, 1, Kept::link_at_it},
           {"deleted, listed again in a case of its own on the page, a twin unlisted", "yes", 30, "P5.DAT", false,
            false, 1, Kept::written, "P5.dat"}}) {
    SCOPED_TRACE(c.what);
    // Two pages of persons, three for a delete from the second.
    const int persons = c.page == 1 ? 70 : 130;
    std::vector<std::string> files;
    for (int i = 1; i <= persons; ++i) files.push_back("p" + std::to_string(i) + ".dat");
    auto put_persons = [&] {
      fs::remove_all(folder / "Database");
      fs::create_directories(folder / "Database");
      for (int i = 1; i <= persons; ++i)
        put_person(files[i - 1], {"CODE(" + std::to_string(i) + ")", "NAME(Νίκος)", "SURNAME(Ρήγας)"});
    };
    // How many hits the first page of these persons holds.
    put_persons();
    put_index(files);
    const size_t first_page_hits = page_from(0, PERSONQUERY{}).hits.size();
    ASSERT_GT(first_page_hits, 10u);
    // The 5th hit of the page; a second line above the second page moves
    // its persons one line down.
    const std::string fifth = c.page == 1 ? files[4] : files[first_page_hits + 3];
    const std::string also = c.also.empty() ? fifth : c.also;
    std::vector<std::string> index = files;
    if (c.also_listed_at) index.insert(index.begin() + c.also_listed_at, also);
    if (c.twin || !c.unlisted.empty()) files.push_back(also);
    // Each run starts from the same disk: the persons, the index and what
    // stands at "query_interaction".
    auto set_up = [&] {
      put_persons();
      if (c.twin) put_person(also, {"CODE(5)", "NAME(Ίων)", "SURNAME(Ρήγας)"});
      if (!c.unlisted.empty()) put_person(c.unlisted, {"CODE(5)", "NAME(Ίων)", "SURNAME(Ρήγας)"});
      put_index(index);
      screens_reset();
      fs::remove_all(root / "Outside");
      fs::remove(kept_page);
      if (c.kept == Kept::link_at_it) {
        fs::create_directories(outside.parent_path());
        write_bytes(outside, "the user's");
        fs::create_symlink(outside, kept_page);
      }
      if (c.kept == Kept::cannot_be_written) refusing_files::refuse_writing("query_interaction");
    };
    const bool deleted = std::string(c.answer) == "yes";
    set_up();
    // Which file the second line opens, read through it as the program
    // reads.
    std::string through_also;
    file_read_all(program_folder() + "Database\\" + also, through_also);
    const bool also_opens_the_deleted = through_also == database(fifth);
    const Page first = page_from(0, PERSONQUERY{});
    ASSERT_GE(first.next, 0);
    const int start = c.page == 1 ? 0 : first.next;
    const Page shown = c.page == 1 ? first : page_from(start, PERSONQUERY{});
    ASSERT_GE(shown.next, 0);
    ASSERT_GT(shown.hits.size(), 5u);
    const Hit& hit = c.last_hit ? shown.hits.back() : shown.hits[4];
    const std::string chosen = hit.file;
    if (!c.last_hit) {
      ASSERT_EQ(chosen, fifth);
    }
    // The lines the delete takes out: the deleted person's, in any case,
    // but not a twin's.
    auto gone = [&](const std::string& line) {
      return deleted && (line == chosen || (c.also_listed_at && line == also && !c.twin && also_opens_the_deleted));
    };
    // The page that could not be kept tells it in a box when the person
    // opens; NO keeps the person's window open: its "exit" leaves it.
    const std::string to_the_page = (c.kept == Kept::cannot_be_written ? "answer ok\n" : "") + click_at(hit.edges) +
                                    "wait 100\nanswer " + c.answer + "\n" + click_at(delete_button) + "wait 200\n" +
                                    (deleted ? "" : click_at(leave_person) + "wait 200\n");
    const auto from_the_page = [&] { search_persons(start, PERSONQUERY{}, 0); };

    // Back on the page.
    set_up();
    EXPECT_TRUE(run(to_the_page, from_the_page));
    refusing_files::refuse_nothing();
    const Page back = read_page();
    ASSERT_FALSE(back.hits.empty());
    // A kept page keeps the deleted person's button; one made anew has none.
    const bool button_stays =
        std::any_of(back.hits.begin(), back.hits.end(), [&](const Hit& h) { return h.file == chosen; });
    EXPECT_EQ(button_stays, !deleted || c.kept != Kept::cannot_be_written);
    EXPECT_FALSE(fs::exists(fs::symlink_status(kept_page))) << "the page's file goes with the person window";
    if (c.kept == Kept::link_at_it) {
      EXPECT_EQ(read_bytes(outside), "the user's");
    }

    // And on to the next page.
    set_up();
    EXPECT_TRUE(run(to_the_page + click("next(" + std::to_string(back.next)) + "wait 200\n", from_the_page));
    refusing_files::refuse_nothing();
    const Page next = read_page();
    ASSERT_FALSE(next.hits.empty());
    EXPECT_LT(next.next, 0) << "the last page";
    EXPECT_EQ(in_database(chosen), !deleted);
    std::vector<std::string> kept;
    for (const std::string& line : index)
      if (!gone(line)) kept.push_back(line);
    EXPECT_EQ(database("map.map"), crlf(kept));
    // Every hit of the index as it is now, once, in order.
    std::vector<std::string> expected;
    for (const std::string& line : kept)
      if (std::find(files.begin(), files.end(), line) != files.end()) expected.push_back(line);
    std::vector<std::string> joined;
    for (const Page* p : {c.page == 1 ? nullptr : &first, &back})
      if (p)
        for (const Hit& h : p->hits)
          if (!gone(h.file)) joined.push_back(h.file);
    ASSERT_LT(joined.size(), expected.size());
    EXPECT_EQ(next.hits.front().file, expected[joined.size()]) << "the next page starts with the next person";
    for (const Hit& h : next.hits) joined.push_back(h.file);
    EXPECT_EQ(joined, expected);
  }
}

// Every object of the table as one text, to compare a page at two moments.
std::vector<std::string> object_table() {
  std::vector<std::string> out;
  for (int i = 1; i <= object_count(); ++i) {
    const OBJECTDATA& o = object_data(i);
    out.push_back(o.NAME + "|" + o.TYPE + "|" + o.VALUE + "|" + o.EXTRA1 + "|" + std::to_string(o.X1) + "," +
                  std::to_string(o.Y1) + "," + std::to_string(o.X2) + "," + std::to_string(o.Y2) + "|" +
                  std::to_string(o.EXTRA2) + "|" + std::to_string(o.KIND));
  }
  return out;
}

// A hit whose person file is gone opens no form: the box that a save of a
// person without a file shows tells it, and the page stays as it was shown
// before any hit was chosen, object for object and pixel for pixel (the hit
// back at rest), its "next(" going on with the hit after the last one
// shown. The file goes by a delete from the person's own window (the page
// comes back with the hit), or from disk behind the program's back while
// the page shows.
TEST_F(Search, AHitWhosePersonFileIsGoneOpensNoFormAndThePageStays) {
  run("", [] { open_person_window(); });
  const Box delete_button = box("delete");
  // The box of a save on a person without a file.
  run("answer ok\n" + click("save") + "wait 100\n", [] { open_person_window(); });
  ASSERT_EQ(boxes_seen().size(), 1u);
  const std::string no_file_box = boxes_seen()[0];

  std::vector<std::string> files;
  for (int i = 1; i <= 70; ++i) files.push_back("p" + std::to_string(i) + ".dat");
  auto put_persons = [&] {
    for (size_t i = 0; i < files.size(); ++i)
      put_person(files[i], {"CODE(" + std::to_string(i + 1) + ")", "NAME(Νίκος)", "SURNAME(Ρήγας)"});
    put_index(files);
  };
  put_persons();
  const Page shown = page_from(0, PERSONQUERY{});
  ASSERT_GE(shown.next, 0);
  ASSERT_GT(shown.hits.size(), 5u);
  const Hit& hit = shown.hits[4];
  const std::string chosen = hit.file;
  const std::string on_hit = "move " + std::to_string(hit.edges.x1 + 4) + " " + std::to_string(hit.edges.y1 + 4) +
                             "\nwait 100\n";
  const std::string choose = click_at(hit.edges) + "answer ok\nwait 200\n";
  const auto search = [] { search_persons(0, PERSONQUERY{}, 0); };

  struct Case {
    const char* what;
    bool behind_the_back;
  };
  for (const Case& c : std::vector<Case>{{"deleted from its window", false},
                                         {"removed from disk while the page shows", true}}) {
    SCOPED_TRACE(c.what);
    // The page, with the hit's file gone or not, then the script; made
    // afresh for every run.
    auto on_page = [&](bool gone, const std::string& script) {
      put_persons();
      if (!c.behind_the_back) {
        const std::string deleted =
            gone ? click_at(hit.edges) + "wait 100\nanswer yes\n" + click_at(delete_button) + "wait 200\n" : "";
        return run(deleted + script, search);
      }
      run("", search);
      if (gone) fs::remove(folder / "Database" / chosen);
      return run(script, [] {
        draw_all_objects();
        search_results_loop();
      });
    };

    ASSERT_TRUE(on_page(false, on_hit));
    const std::vector<std::string> page = object_table();
    const std::vector<Colour> pixels = last_frame();
    ASSERT_TRUE(on_page(true, on_hit));
    ASSERT_FALSE(in_database(chosen));
    ASSERT_TRUE(exists(cp("selection(5,,Νίκος Ρήγας"))) << "the hit shows";
    const size_t boxes_before = boxes_seen().size();

    EXPECT_TRUE(on_page(true, on_hit + choose)) << "the list goes on";
    const std::vector<std::string> boxes = boxes_seen();
    EXPECT_EQ(std::vector<std::string>(boxes.begin() + std::min(boxes_before, boxes.size()), boxes.end()),
              std::vector<std::string>{no_file_box});
    EXPECT_FALSE(exists("delete")) << "no form";
    EXPECT_EQ(object_table(), page);
    EXPECT_TRUE(last_frame() == pixels) << "the page's pixels as before";
    EXPECT_FALSE(fs::exists(folder / "query_interaction"));

    // Chosen twice, then the next page: it starts with the hit after the
    // last one shown.
    EXPECT_TRUE(on_page(true, on_hit + choose + choose + click("next(" + std::to_string(shown.next)) + "wait 200\n"));
    EXPECT_EQ(boxes_seen().size(), boxes_before + 2);
    const Page second = read_page();
    EXPECT_FALSE(second.hits.empty());
    std::vector<std::string> joined;
    for (const Hit& h : shown.hits)
      if (h.file != chosen) joined.push_back(h.file);
    for (const Hit& h : second.hits) joined.push_back(h.file);
    std::vector<std::string> expected = files;
    expected.erase(std::find(expected.begin(), expected.end(), chosen));
    EXPECT_EQ(joined, expected);
  }
}

// Only custom query texts 1..count take part, whatever the texts past the
// count hold and however many categories are in use; on the next page too.
TEST_F(Search, CustomQueryTextsPastTheCountTakeNoPart) {
  set_categories({"Ομάδα", "Χόμπι", "Πόλη"});
  std::vector<std::string> files;
  // Category 1 is "Άρης" for every second person; category 3 is "Βόλος"
  // for every third one, category 2 "Σκάκι" for every fifth.
  make_persons(240, files, [](int i) {
    std::vector<std::string> lines;
    if (i % 2 == 0) lines.push_back("CUSTOM(1|Άρης)");
    if (i % 5 == 0) lines.push_back("CUSTOM(2|Σκάκι)");
    if (i % 3 == 0) lines.push_back("CUSTOM(3|Βόλος)");
    return lines;
  });
  auto code_of = [](const std::string& f) { return std::stoi(f.substr(f.rfind('_') + 1)); };
  struct Case {
    const char* what;
    int count;
    std::function<bool(int)> listed;  // by code
  };
  PERSONQUERY q;
  q.custom[0] = cp("άρης");
  q.custom[1] = cp("σκάκι");
  q.custom[2] = cp("βόλος");
  q.custom[5] = cp("κανείς");
  for (const Case& c : std::vector<Case>{
           {"count 1", 1, [](int i) { return i % 2 == 0; }},
           {"count 2", 2, [](int i) { return i % 10 == 0; }},
           {"count 3", 3, [](int i) { return i % 30 == 0; }},
           {"count 0", 0, [](int) { return true; }},
       }) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> expected;
    for (const std::string& f : files)
      if (c.listed(code_of(f))) expected.push_back(f);
    std::vector<std::string> joined;
    const Page first = page_from(0, q, c.count);
    for (const Hit& h : first.hits) joined.push_back(h.file);
    if (first.next >= 0) {
      // The user presses "next(" on the first page.
      run("", [&] { search_persons(0, q, c.count); });
      const std::string to_next = click("next(" + std::to_string(first.next));
      run(to_next, [&] { search_persons(0, q, c.count); });
      for (const Hit& h : read_page().hits) joined.push_back(h.file);
    }
    ASSERT_FALSE(joined.empty());
    expected.resize(std::min(expected.size(), joined.size()));
    EXPECT_EQ(joined, expected);
  }
}

TEST_F(Search, ANextPageWithoutHitsShowsOnlyTheFrame) {
  // Exactly one page of hits, then lines without files.
  std::vector<std::string> index;
  for (int i = 1; i <= 200; ++i) {
    const std::string file = "p" + std::to_string(i) + ".dat";
    put_person(file, {"NAME(Ίων)", "SURNAME(Ρήγας)"});
    index.push_back(file);
  }
  put_index(index);
  const Page full = page_from(0, PERSONQUERY{});
  ASSERT_GE(full.next, 0);
  const int per_page = int(full.hits.size());
  index.resize(per_page);
  for (int i = 0; i < 5; ++i) index.push_back("missing" + std::to_string(i) + ".dat");
  put_index(index);

  const Page p = page_from(0, PERSONQUERY{});
  ASSERT_EQ(int(p.hits.size()), per_page);
  ASSERT_GE(p.next, 0);
  run("", [&] { search_persons(0, PERSONQUERY{}, 0); });
  const std::string to_next = click("next(" + std::to_string(p.next));
  EXPECT_TRUE(run(to_next, [&] { search_persons(0, PERSONQUERY{}, 0); })) << "the list goes on";
  const Page empty = read_page();
  EXPECT_TRUE(empty.hits.empty());
  EXPECT_FALSE(empty.exit);
  EXPECT_LT(empty.next, 0);
  EXPECT_TRUE(exists("wnd_exit")) << "its close control ends the list";
}

TEST_F(Search, SilentModeDrawsNothingRunsNoListAndStopsAtTheTablesLimit) {
  std::vector<std::string> files;
  make_persons(300, files, [](int i) { return std::vector<std::string>{"BIRTH(5|3|19" + std::to_string(40 + i % 50) + ")"}; });
  reset_objects(0);
  create_object("holidays_list", "label", "x", "no", "", "", 10, 10, 0, 0);
  put_person("current.dat", {"NAME(Τρέχων)"});
  load_person("current.dat");
  const std::vector<Colour> before = host::framebuffer().pixels;

  set_search_silent(true);
  PERSONQUERY q;
  q.day = "5";
  q.month = "3";
  bool found = false;
  EXPECT_FALSE(run("", [&] { found = search_persons(0, q, 0); })) << "no list runs";
  set_search_silent(false);
  EXPECT_TRUE(found);
  EXPECT_EQ(object_count(), OBJECT_SLOTS);
  EXPECT_FALSE(exists("exit"));
  EXPECT_TRUE(exists("holidays_list"));
  const Page p = read_page();
  ASSERT_EQ(int(p.hits.size()), OBJECT_SLOTS - 1);
  for (size_t i = 0; i < p.hits.size(); ++i) EXPECT_EQ(p.hits[i].file, files[i]);
  EXPECT_EQ(current_person_file(), "current.dat");
  EXPECT_TRUE(last_frame() == before) << "nothing drawn";
}

TEST_F(Search, TheCurrentPersonIsTheOneBeforeTheSearch) {
  std::vector<std::string> files;
  make_persons(20, files);
  struct Case {
    const char* what;
    std::string current;  // '' for none
  };
  for (const Case& c : std::vector<Case>{{"a person", files[3]}, {"nobody", ""}}) {
    SCOPED_TRACE(c.what);
    load_person(c.current);
    run("", [&] { search_persons(0, PERSONQUERY{}, 0); });
    load_person(c.current);
    EXPECT_FALSE(run(click("exit"), [&] { search_persons(0, PERSONQUERY{}, 0); })) << "the list was left";
    EXPECT_EQ(current_person_file(), c.current);
  }
}

// An index and person files with any line ends are searched line by line;
// an index line past the line bound ends the walk there, as the end of the
// index does, however long the rest of the file.
TEST_F(Search, TheIndexIsWalkedWithAnyLineEndsAndUpToItsBounds) {
  const std::vector<std::string> files = {"a_a_1.dat", "b_b_2.dat", "c_c_3.dat"};
  const auto hits = [&]() {
    reset_objects(0);
    set_search_silent(true);
    PERSONQUERY q;
    q.area = cp("Κέρκυρα");
    bool found = false;
    run("", [&] { found = search_persons(0, q, 0); });
    set_search_silent(false);
    std::vector<std::string> out;
    for (const Hit& h : read_page().hits) out.push_back(h.file);
    EXPECT_EQ(found, !out.empty());
    return out;
  };
  for (const line_ends::Style& style : line_ends::styles()) {
    SCOPED_TRACE(style.name);
    for (const std::string& f : files)
      write_bytes(folder / "Database" / f, line_ends::joined({"NAME(" + f + ")", cp("AREA(Κέρκυρα)")}, style));
    write_bytes(folder / "Database" / "map.map", line_ends::joined(files, style));
    EXPECT_EQ(hits(), files);
  }
  ASSERT_TRUE(line_ends::write_with_zero_lines((folder / "Database" / "map.map").string(), "a_a_1.dat\r\nb_b_2.dat\r\n",
                                               std::int64_t(INDEX_BOUNDS.line_bytes) + 1, 1, "c_c_3.dat\r\n"));
  EXPECT_EQ(hits(), (std::vector<std::string>{"a_a_1.dat", "b_b_2.dat"}));
  ASSERT_TRUE(line_ends::write_endless((folder / "Database" / "map.map").string(), "a_a_1.dat\r\n"));
  EXPECT_EQ(hits(), (std::vector<std::string>{"a_a_1.dat"}));
}

TEST_F(Search, WithoutAnIndexNothingIsDrawn) {
  fs::remove(folder / "Database" / "map.map");
  reset_objects(0);
  const std::vector<Colour> before = host::framebuffer().pixels;
  bool found = true;
  EXPECT_FALSE(run("", [&] { found = search_persons(0, PERSONQUERY{}, 0); }));
  EXPECT_FALSE(found);
  EXPECT_EQ(object_count(), 0);
  EXPECT_TRUE(last_frame() == before);
}

}  // namespace
}  // namespace screens_test
