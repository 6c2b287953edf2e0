// The holidays window on the headless backend: persons and name days on
// disk, the virtual date, a click on "exit"; the listing read back from the
// window's picture, the sounds from the transcript.
//
// Texts are found in the picture the way a reader finds them: each expected
// line is drawn alone by the platform in the same font, and its black
// pixels are looked for at the listing's left edge (x 50). The search looks
// only at where a text stands, never at how the listing computes it.
#include <algorithm>
#include <string>
#include <vector>

#include "contacts/fields.h"
#include "contacts/holidays.h"
#include "contacts/main_menu.h"
#include "contacts/namedays.h"
#include "contacts/person_index.h"
#include "contacts/person_search.h"
#include "contacts/persons.h"
#include "gui/frame.h"
#include "host/cp1253.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "platform/files.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

constexpr Colour kBlack = 0;
constexpr int kLeft = 50;  // where every line of the listing starts

std::string cp(const std::string& utf8) { return host::utf8_to_cp1253(utf8); }

class HolidaysWindow : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    fs::create_directories(folder / "Database");
    backup_test::write_bytes(folder / "database.dat", "0\r\n");
    init_field_splitter();
    init_person_record();
    person_index_reset();
    init_person_search();
    clear_name_days();
    set_today(3, 3, 2009);
  }
  void TearDown() override {
    clear_name_days();
    init_person_search();
    final_person_record();
    person_index_reset();
    init_field_splitter();
    ScreenTest::TearDown();
  }

  // A person file in "Database" and its line in the index.
  void person(const std::string& name, const std::string& surname, int day, int month, int year) {
    ++persons_;
    const std::string file = "p" + std::to_string(persons_) + ".dat";
    backup_test::write_bytes(folder / "Database" / file,
                             "CODE(" + std::to_string(persons_) + ")\r\nNAME(" + cp(name) + ")\r\nSURNAME(" +
                                 cp(surname) + ")\r\nBIRTH(" + std::to_string(day) + "|" + std::to_string(month) +
                                 "|" + std::to_string(year) + ")\r\n");
    index_ += file + "\r\n";
    backup_test::write_bytes(folder / "Database" / "map.map", index_);
  }
  // "namedays.dat" with the lines (UTF-8, each without its line end), loaded.
  void name_days(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += cp(l) + "\r\n";
    backup_test::write_bytes(folder / "namedays.dat", bytes);
    load_name_days();
  }

  // The script, then a click on "exit" (centred, 30 pixels above the
  // bottom). True when the window returned; the listing is then in shot.
  bool run(const std::string& script = "wait 200\n") {
    const bool returned =
        run_screen(script + click_at(window_width() / 2, window_height() - 22), holidays_window);
    shot = host::framebuffer();
    return returned;
  }

  std::vector<std::string> sounds() const { return lines_starting("sound "); }
  static std::string sound(const char* file) { return "sound \"Sounds\\\\" + std::string(file) + "\""; }

  // As find_line for a UTF-8 text, pixel for pixel over its whole box.
  int find_text(const std::string& utf8, int height, int from_y = 0) {
    return find_line(cp(utf8), height, from_y, Rect{0, 0, -1, -1});
  }

  // The listing's rules: runs of rows whose pixels from x 50 to 400 are
  // all black (the balloons may cover the rules' right ends); each run as
  // (first row, thickness).
  std::vector<std::pair<int, int>> rules() const {
    std::vector<std::pair<int, int>> runs;
    for (int y = 40; y < shot.height; ++y) {
      bool full = true;
      for (int x = kLeft; x <= 400 && full; ++x) full = shot.get(x, y) == kBlack;
      if (!full) continue;
      if (!runs.empty() && runs.back().first + runs.back().second == y)
        ++runs.back().second;
      else
        runs.emplace_back(y, 1);
    }
    return runs;
  }
  // Black pixels in the rows y1..y2 between x 50 and the width less 50.
  int black_between(int y1, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = kLeft; x <= shot.width - kLeft; ++x) n += shot.get(x, y) == kBlack;
    return n;
  }

  // ------------------------------------------------------------ the whole listing

  // The name days of 16-20 December as the shipped file has them.
  static inline const std::vector<std::string> kDecember = {
      "day|16|12|Θεοφανώ, Μόδεστος| |0|0|0|",
      "day|17|12|Διονύσιος, Δανιήλ, Ίακχος, Νύσης, Διονύσης, Νιόνιος, Διονυσία, Διονυσούλα| |0|0|0|",
      "day|18|12|Σεβαστιανός, Φλώρος, Σεβαστίνος, Σεβαστός, Σέβος, Σέβης, Φλώρης, Φλώρα| |0|0|0|",
      "day|19|12|Αγλαία, Άρης| |0|0|0|", "day|20|12|Ιγνάτιος, Ιγνάτης, Ιγνατία| |0|0|0|"};
  static inline const std::vector<std::string> kDecemberNames = {
      "Θεοφανώ, Μόδεστος", "Διονύσιος, Δανιήλ, Ίακχος, Νύσης, Διονύσης, Νιόνιος, Διονυσία, Διονυσούλα",
      "Σεβαστιανός, Φλώρος, Σεβαστίνος, Σεβαστός, Σέβος, Σέβης, Φλώρης, Φλώρα", "Αγλαία, Άρης",
      "Ιγνάτιος, Ιγνάτης, Ιγνατία"};

  struct Rect {
    int x1, y1, x2, y2;
    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  };
  // A line the listing should show: its text (code page 1253) and font.
  struct Expected {
    std::string text;
    int height;
  };
  // What read_listing found: the expected lines shown from the first, and
  // whether ".." followed them.
  struct Listing {
    size_t lines = 0;
    bool dots = false;
  };

  // The window with nothing listed: the listing of a day without persons or
  // name days, its rows from the listing's top to 200 put back to the
  // window's background.
  host::Surface bare_window() {
    set_today(31, 3, 2009);
    EXPECT_TRUE(run());
    EXPECT_LT(rules().back().first, 200);
    host::Surface bare = shot;
    const Rect in = inside_of(bare);
    const Colour background = bare.get(bare.width / 2, bare.height / 2);
    for (int y = 40; y <= 200; ++y)
      for (int x = in.x1; x <= in.x2; ++x) bare.set(x, y, background);
    return bare;
  }
  // The window's inside on the bare window: the rectangle of its background
  // colour within the frame and below the title bar.
  static Rect inside_of(const host::Surface& bare) {
    const int mx = bare.width / 2, my = bare.height / 2;
    const Colour c = bare.get(mx, my);
    Rect in{0, 0, bare.width - 1, bare.height - 1};
    while (in.x1 < mx && bare.get(in.x1, my) != c) ++in.x1;
    while (in.x2 > mx && bare.get(in.x2, my) != c) --in.x2;
    while (in.y1 < my && bare.get(mx, in.y1) != c) ++in.y1;
    while (in.y2 > my && bare.get(100, in.y2) != c) --in.y2;
    return in;
  }
  // Where the picture system draws the balloons.
  static Rect balloons_box() {
    const host::Surface saved = host::framebuffer();
    const Colour none = make_colour(1, 2, 3);
    fill_window(none);
    draw_picture("balloons", window_width() - 170, window_height() - 170);
    Rect r{window_width(), window_height(), -1, -1};
    for (int y = 0; y < window_height(); ++y)
      for (int x = 0; x < window_width(); ++x)
        if (host::framebuffer().get(x, y) != none)
          r = {std::min(r.x1, x), std::min(r.y1, y), std::max(r.x2, x), std::max(r.y2, y)};
    host::framebuffer() = saved;
    return r;
  }
  // The text's box when drawn at (50, y) in the font of the height.
  static Rect box_of(const std::string& text, int height, int y) {
    set_font("arial", "greek", height, 0, 0, 0);
    const Rect r{kLeft, y, kLeft + text_width(text) - 1, y + text_height(text) - 1};
    set_font("arial", "greek", 15, 0, 0, 0);
    return r;
  }
  // The first row at or below from_y where the text (code page 1253), in
  // the font of the height, stands at x 50 of the shot; -1 when it is
  // nowhere. The text is drawn alone on the listing's background and
  // compared pixel for pixel over its box, except inside `loose` (the
  // balloons), where only its black must be black.
  int find_line(const std::string& text, int height, int from_y, const Rect& loose) {
    const Colour background = shot.get(kLeft - 5, 45);
    const host::Surface saved = host::framebuffer();
    fill_window(background);
    set_font("arial", "greek", height, 0, 0, 0);
    set_text_colour(kBlack);
    draw_text_at(kLeft, 0, text);
    const int w = text_width(text), h = text_height(text);
    const host::Surface reference = host::framebuffer();
    host::framebuffer() = saved;
    set_font("arial", "greek", 15, 0, 0, 0);
    for (int y = std::max(0, from_y); y + h <= shot.height; ++y) {
      bool all = true;
      for (int dy = 0; dy < h && all; ++dy)
        for (int x = kLeft; x < kLeft + w && all; ++x) {
          const Colour r = reference.get(x, dy), c = shot.get(x, y + dy);
          all = loose.holds(x, y + dy) ? (r != kBlack || c == kBlack) : r == c;
        }
      if (all) return y;
    }
    return -1;
  }

  // Reads the listing of the shot: the expected lines from the first, each
  // directly below the one before (a rule may lie between), and ".." in
  // place of the first line not shown. Every line and rule ends above the
  // "exit" button and left of the frame; no rule crosses a line; every
  // other pixel of the window, the balloons aside, is as on the bare window.
  Listing read_listing(const std::vector<Expected>& lines, const host::Surface& bare) {
    Listing out;
    const Rect in = inside_of(bare), balloons = balloons_box();
    const int limit = object_y1("exit") - 1;  // the last row above the button
    set_font("arial", "greek", 17, 0, 0, 0);
    const int tallest = text_height("A");
    set_font("arial", "greek", 15, 0, 0, 0);
    std::vector<Rect> boxes;
    int y = 40;
    for (const Expected& e : lines) {
      EXPECT_FALSE(e.text.empty()) << "an empty line cannot be told from the next";
      const int at = find_line(e.text, e.height, y, balloons);
      if (at < 0) break;
      EXPECT_LE(at, y + 5) << host::cp1253_to_utf8(e.text) << ": a gap above it";
      boxes.push_back(box_of(e.text, e.height, at));
      y = boxes.back().y2 + 1;
      ++out.lines;
    }
    if (out.lines < lines.size()) {
      const int height = lines[out.lines].height;
      const int at = find_line("..", height, y, balloons);
      EXPECT_GE(at, 0) << "neither " << host::cp1253_to_utf8(lines[out.lines].text) << " nor .. below row " << y;
      if (at >= 0) {
        EXPECT_LE(at, y + 5) << ".. stands where the next line would";
        out.dots = true;
        boxes.push_back(box_of("..", height, at));
        EXPECT_LT(limit - boxes.back().y2, tallest + 5) << "a further line would have fitted";
      }
    }
    for (const Rect& b : boxes) {
      EXPECT_GT(b.y1, in.y1) << "a line at row " << b.y1 << " on the title bar";
      EXPECT_LE(b.y2, limit) << "a line at row " << b.y1 << " reaches the button's rows";
      EXPECT_LE(b.x2, in.x2) << "a line at row " << b.y1 << " on the right frame";
    }
    // The rules: rows black from x 50 to 400, and their black run.
    std::vector<Rect> rules;
    for (int r = in.y1; r <= in.y2; ++r) {
      bool full = true;
      for (int x = kLeft; x <= 400 && full; ++x) full = shot.get(x, r) == kBlack;
      if (!full) continue;
      Rect run{kLeft, r, 400, r};
      while (run.x1 > 0 && shot.get(run.x1 - 1, r) == kBlack) --run.x1;
      while (run.x2 < shot.width - 1 && shot.get(run.x2 + 1, r) == kBlack) ++run.x2;
      EXPECT_LE(r, limit) << "a rule on the button's rows";
      EXPECT_LE(run.x2, in.x2) << "a rule on the right frame";
      for (const Rect& b : boxes) EXPECT_FALSE(r >= b.y1 && r <= b.y2) << "a rule through the line at row " << b.y1;
      rules.push_back(run);
    }
    EXPECT_FALSE(rules.empty());
    std::vector<char> listed(size_t(shot.width) * size_t(shot.height), 0);
    auto mark = [&](const Rect& r) {
      for (int yy = std::max(0, r.y1); yy <= std::min(r.y2, shot.height - 1); ++yy)
        for (int x = std::max(0, r.x1); x <= std::min(r.x2, shot.width - 1); ++x)
          listed[size_t(yy) * size_t(shot.width) + size_t(x)] = 1;
    };
    mark(balloons);
    for (const Rect& b : boxes) mark(b);
    for (const Rect& r : rules) mark(r);
    int differ = 0;
    std::string first;
    for (int yy = 0; yy < shot.height; ++yy)
      for (int x = 0; x < shot.width; ++x)
        if (!listed[size_t(yy) * size_t(shot.width) + size_t(x)] && shot.get(x, yy) != bare.get(x, yy) &&
            differ++ == 0)
          first = "(" + std::to_string(x) + ", " + std::to_string(yy) + ")";
    EXPECT_EQ(differ, 0) << "pixels drawn outside the listing's lines and rules, the first at " << first;
    return out;
  }

  host::Surface shot;
  int persons_ = 0;
  std::string index_;
};

// ---------------------------------------------------------------- the example

TEST_F(HolidaysWindow, TwoBirthdaysTodayOneTomorrowTheTextsTheSoundsAndTheBalloons) {
  person("Νίκος", "Παπάς", 3, 3, 1970);
  person("Ελένη", "Δήμου", 3, 3, 1985);
  person("Γιώργος", "Αλεξίου", 4, 3, 1990);
  person("Άννα", "Τρίτη", 13, 3, 1980);   // the 13th: not the 3rd
  person("Μαρία", "Απρίλη", 3, 4, 1980);  // 3 April: not 3 March
  name_days({"day|3|3|Ευτρόπιος, Κλεόνικος| |0|0|1|", "day|4|3|Γεράσιμος| |0|0|0|",
             "day|5|3|Κόνων| |0|0|0|", "day|7|3|Θεόφιλος| |0|0|0|"});
  ASSERT_TRUE(run());

  // Today (font 17), then the following days (font 15), in order.
  struct Line {
    const char* text;
    int height;
  };
  const std::vector<Line> lines = {
      {"3/3 : ", 17},       {"Έχουν γεννέθλια ", 17},      {"ΝΊΚΟΣ ΠΑΠΆΣ", 17}, {"ΕΛΈΝΗ ΔΉΜΟΥ", 17},
      {"Γιορτάζει σήμερα : ", 17}, {"Ευτρόπιος, Κλεόνικος", 17}, {"4/3 : ", 15},   {"Έχει γεννέθλια ", 15},
      {"ΓΙΏΡΓΟΣ ΑΛΕΞΊΟΥ", 15}, {"Γιορτάζει αύριο : ", 15},     {"Γεράσιμος", 15},   {"5/3 : ", 15},
      {"Γιορτάζει μεθαύριο : ", 15}, {"Κόνων", 15},             {"6/3 : ", 15},      {"Γιορτάζει  : ", 15},
      {"7/3 : ", 15},       {"Γιορτάζει  : ", 15},          {"Θεόφιλος", 15},
  };
  int y = 0;
  for (const Line& l : lines) {
    const int at = find_text(l.text, l.height, y);
    ASSERT_GE(at, 0) << l.text << " not found below row " << y;
    EXPECT_GE(at, 40) << l.text;
    y = at + 1;
  }
  for (const char* absent : {"ΆΝΝΑ ΤΡΊΤΗ", "ΜΑΡΊΑ ΑΠΡΊΛΗ"}) {
    EXPECT_LT(find_text(absent, 17), 0) << absent;
    EXPECT_LT(find_text(absent, 15), 0) << absent;
  }
  EXPECT_LT(find_text("8/3 : ", 15), 0) << "five days only";
  EXPECT_LT(find_text("Έχει γεννέθλια ", 17), 0) << "today has two";
  EXPECT_LT(find_text("Έχουν γεννέθλια ", 15), 0) << "tomorrow has one";

  // Five days, two rules each; today's are two pixels thick.
  const auto r = rules();
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r[0].second, 2);
  EXPECT_EQ(r[1].second, 2);
  for (size_t i = 2; i < r.size(); ++i) EXPECT_EQ(r[i].second, 1) << i;

  EXPECT_EQ(sounds(), (std::vector<std::string>{sound("result.wav"), sound("result.wav"), sound("reminder.wav")}));

  // The balloons at (width - 170, height - 170), as the picture system draws
  // them there.
  const host::Surface listed = shot;
  fill_window(make_colour(1, 2, 3));
  draw_picture("balloons", window_width() - 170, window_height() - 170);
  int drawn = 0, same = 0;
  for (int yy = 0; yy < listed.height; ++yy)
    for (int xx = 0; xx < listed.width; ++xx) {
      const Colour b = host::framebuffer().get(xx, yy);
      if (b == make_colour(1, 2, 3)) continue;
      ++drawn;
      same += listed.get(xx, yy) == b;
    }
  EXPECT_GT(drawn, 1000);
  EXPECT_GT(same, drawn * 95 / 100);

  // No pixel of another picture: each pixel of the balloons' rectangle is
  // the balloons' own (as their file, loaded alone, gives it), the
  // listing's background or the black of its texts and rules.
  const Colour background = listed.get(kLeft - 5, 45), transparent = get_transparent_colour();
  reset_pictures();
  ASSERT_TRUE(file_change_folder(folder.string() + "\\Art\\"));
  set_load_position(0, 0);
  load_rux_picture("balloons");
  ASSERT_TRUE(file_change_folder(folder.string()));
  ASSERT_NE(select_picture("balloons"), 0);
  const PictureRegion b = current_region();
  int foreign = 0;
  std::string first;
  for (int i = 0; i <= b.x2 - b.x1; ++i)
    for (int j = 0; j <= b.y2 - b.y1; ++j) {
      const int x = window_width() - 170 + 1 + i, y = window_height() - 170 + 1 + j;
      const Colour own = picture_cell(b.x1 + 1 + i, b.y1 + 1 + j), c = listed.get(x, y);
      if (c == background || c == kBlack || (own != transparent && c == own)) continue;
      if (foreign++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  EXPECT_EQ(foreign, 0) << "pixels not of the balloons nor of the listing, the first at " << first;
}

TEST_F(HolidaysWindow, NoBirthdaysNoSoundsNoBalloons) {
  person("Νίκος", "Παπάς", 20, 3, 1970);
  ASSERT_TRUE(run());
  EXPECT_TRUE(sounds().empty());
  EXPECT_LT(find_text("Έχει γεννέθλια ", 17), 0);
  // The corner where the balloons would stand keeps the window's colour.
  const Colour corner = shot.get(window_width() - 100, window_height() - 100);
  EXPECT_EQ(corner, shot.get(window_width() - 100, window_height() - 160));
  EXPECT_EQ(corner, shot.get(window_width() - 20, window_height() - 100));
}

TEST_F(HolidaysWindow, ADayWithoutNameDaysShowsItsLineAndAnEmptyLine) {
  name_days({"day|4|3|Γεράσιμος| |0|0|0|"});
  ASSERT_TRUE(run());
  const auto r = rules();
  ASSERT_EQ(r.size(), 10u);
  // Today has no entry: below "Γιορτάζει σήμερα : " nothing up to the rule
  // that closes the day.
  const int today = find_text("Γιορτάζει σήμερα : ", 17);
  ASSERT_GT(today, r[0].first);
  ASSERT_LT(today, r[1].first);
  EXPECT_EQ(black_between(today + text_height("A") + 3, r[1].first - 1), 0);
  EXPECT_GT(r[1].first - today, 2 * 17) << "an empty line follows";
  // Tomorrow's names stand between its two rules.
  const int names = find_text("Γεράσιμος", 15);
  EXPECT_GT(names, r[2].first);
  EXPECT_LT(names, r[3].first);
}

// ---------------------------------------------------------------- the range

TEST_F(HolidaysWindow, TheRangeNeverRunsIntoTheNextMonth) {
  struct Case {
    int day, month, year;
    std::vector<std::string> days;  // listed
    std::string next;               // the day after the last, not listed
  };
  const std::vector<Case> cases = {
      {28, 1, 2009, {"28/1 : ", "29/1 : ", "30/1 : ", "31/1 : "}, "32/1 : "},
      {31, 1, 2009, {"31/1 : "}, "32/1 : "},
      {30, 4, 2009, {"30/4 : "}, "31/4 : "},
      {26, 4, 2009, {"26/4 : ", "27/4 : ", "28/4 : ", "29/4 : ", "30/4 : "}, "31/4 : "},
      {28, 2, 2009, {"28/2 : "}, "29/2 : "},
      {28, 2, 2008, {"28/2 : ", "29/2 : "}, "30/2 : "},
      {29, 2, 2008, {"29/2 : "}, "30/2 : "},
      {1, 12, 2009, {"1/12 : ", "2/12 : ", "3/12 : ", "4/12 : ", "5/12 : "}, "6/12 : "},
  };
  for (const Case& c : cases) {
    set_today(c.day, c.month, c.year);
    host::transcript_clear();
    ASSERT_TRUE(run()) << c.day << "/" << c.month;
    EXPECT_EQ(rules().size(), 2 * c.days.size()) << c.day << "/" << c.month << "/" << c.year;
    int y = 0;
    for (size_t i = 0; i < c.days.size(); ++i) {
      const int at = find_text(c.days[i], i == 0 ? 17 : 15, y);
      EXPECT_GE(at, 0) << c.days[i];
      y = at + 1;
    }
    EXPECT_LT(find_text(c.next, 15), 0) << c.next;
  }
}

TEST_F(HolidaysWindow, TheDayWordsFollowToday) {
  set_today(10, 6, 2009);
  ASSERT_TRUE(run());
  const std::vector<std::pair<const char*, int>> lines = {
      {"Γιορτάζει σήμερα : ", 17}, {"Γιορτάζει αύριο : ", 15}, {"Γιορτάζει μεθαύριο : ", 15},
      {"Γιορτάζει  : ", 15},       {"Γιορτάζει  : ", 15}};
  int y = 0;
  for (const auto& [text, height] : lines) {
    const int at = find_text(text, height, y);
    ASSERT_GE(at, 0) << text;
    y = at + 1;
  }
}

// ---------------------------------------------------------------- inside the frame

// The listing on the real window, read back from the shot: every expected
// line in order, each below the one before, then ".." where lines were
// left out; the rules; and every other pixel as on the bare window. Nothing
// of the listing stands on the "Έξοδος" button, the frame or the title bar,
// and no line is drawn over another.
TEST_F(HolidaysWindow, TheListingKeepsOffTheButtonTheFrameAndTheTitleBar) {
  struct Born {
    std::string name, surname;
    int day;
  };
  const std::vector<std::string> first = {"Νίκος", "Ελένη", "Γιώργος", "Μαρία", "Άννα", "Κώστας", "Σοφία"};
  const std::vector<std::string> last = {"Παπάς", "Δήμου", "Αλεξίου", "Ρήγα", "Βλάχου", "Ζαχαρίου"};
  auto short_names = [&](std::vector<int> days) {
    std::vector<Born> b;
    for (size_t i = 0; i < days.size(); ++i) b.push_back({first[i % first.size()], last[i % last.size()], days[i]});
    return b;
  };
  std::string mo;
  for (int i = 0; i < 59; ++i) mo += i % 2 ? "Ω" : "Μ";
  struct Case {
    const char* what;
    std::vector<Born> born;
    bool cut;  // lines are left out: the listing ends with ".."
  };
  std::vector<Case> cases = {
      {"13 persons, a long double name on 19/12",
       short_names({16, 16, 16, 17, 17, 17, 18, 18, 19, 19, 20, 20}),
       true},
      {"13 persons on today", short_names(std::vector<int>(13, 16)), true},
      {"13 persons on 18/12", short_names(std::vector<int>(13, 18)), true},
      {"13 persons on the last day", short_names(std::vector<int>(13, 20)), true},
      {"names wider than the window",
       {{mo, "Ω", 16},
        {"Αλεξάνδρα Μαρία Ευαγγελία", "Παπαδοπούλου Κωνσταντινοπούλου Χατζηγεωργίου", 16},
        {mo, "Ω", 17},
        {"Αλεξάνδρα Μαρία Ευαγγελία", "Παπαδοπούλου Κωνσταντινοπούλου Χατζηγεωργίου", 17}},
       false},
      {"a listing far longer than the window", {}, true},
  };
  cases[0].born.push_back({"Δημήτριος-Αλέξανδρος", "Ιωαννίδης-Παπαδόπουλος", 19});
  for (int i = 0; i < 300; ++i)
    cases.back().born.push_back({first[i % first.size()], last[i % last.size()] + " " + std::to_string(i), 16 + i % 5});

  const host::Surface bare = bare_window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder / "Database");
    fs::create_directories(folder / "Database");
    persons_ = 0;
    index_.clear();
    person_index_reset();
    // Persons in the order of their days: the search finds each day's in
    // the order of the index.
    std::vector<Born> born = c.born;
    std::stable_sort(born.begin(), born.end(), [](const Born& x, const Born& y) { return x.day < y.day; });
    for (const Born& b : born) person(b.name, b.surname, b.day, 12, 1970);
    name_days(kDecember);
    set_today(16, 12, 2026);
    ASSERT_TRUE(run());

    std::vector<Expected> lines;
    const int width = inside_of(bare).x2 - kLeft + 1;
    auto line = [&](int day, const std::string& text_cp) {
      const int height = day == 16 ? 17 : 15;
      set_font("arial", "greek", height, 0, 0, 0);
      lines.push_back({gui_abbreviate_text(text_cp, width), height});
      set_font("arial", "greek", 15, 0, 0, 0);
    };
    bool shortened = false;
    for (int day = 16; day <= 20; ++day) {
      line(day, std::to_string(day) + "/12 : ");
      std::vector<std::string> names;
      for (const Born& b : born)
        if (b.day == day) names.push_back(greek_upper_case(cp(b.name + " " + b.surname)));
      if (!names.empty()) line(day, cp(names.size() == 1 ? "Έχει γεννέθλια " : "Έχουν γεννέθλια "));
      for (const std::string& n : names) {
        line(day, n);
        shortened = shortened || lines.back().text != n;
      }
      const char* word[] = {"σήμερα", "αύριο", "μεθαύριο", "", ""};
      line(day, cp("Γιορτάζει " + std::string(word[day - 16]) + " : "));
      line(day, cp(kDecemberNames[day - 16]));
    }
    const Listing shown = read_listing(lines, bare);
    if (HasFatalFailure()) return;
    EXPECT_EQ(shown.dots, c.cut);
    if (!c.cut) {
      EXPECT_EQ(shown.lines, lines.size());
    }
    if (std::string(c.what) == "names wider than the window") {
      EXPECT_TRUE(shortened);
    }
  }
}

// The listing's last line and rule against the row it must end on: a piece
// that ends on that row is drawn, one that ends a row lower is not; where a
// line is left out the one above it reads "..". Today's rule is two pixels
// thick.
TEST_F(HolidaysWindow, TheLastLineAndRuleEndOnTheLastRowOrAreLeftOut) {
  set_today(31, 1, 2009);
  name_days({"day|31|1|Κύρος, Ιωάννης| |0|0|0|"});
  const Colour paper = make_colour(250, 250, 250);
  auto listing = [&](int bottom) {
    fill_window(paper);
    list_birthdays_and_namedays(31, 31, 1, bottom);
    shot = host::framebuffer();
  };
  set_font("arial", "greek", 17, 0, 0, 0);
  const int h = text_height("A");
  listing(window_height() - 1);
  const int names = find_text("Κύρος, Ιωάννης", 17);
  const int day_line = find_text("Γιορτάζει σήμερα : ", 17);
  ASSERT_GT(names, day_line);
  ASSERT_GT(day_line, 0);
  const auto whole = rules();
  ASSERT_EQ(whole.size(), 2u);
  ASSERT_EQ(whole.back().second, 2) << "today's rule";
  const int names_end = names + h - 1, rule_end = whole.back().first + 1;
  ASSERT_GT(whole.back().first, names_end);

  struct Case {
    const char* what;
    int bottom;
    bool names_shown;
    size_t rules;
  };
  const Case cases[] = {
      {"the rule ends on the last row", rule_end, true, 2},
      {"the rule's second row one below it", rule_end - 1, true, 1},
      {"the names end on the last row", names_end, true, 1},
      {"the names one row below it", names_end - 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    listing(c.bottom);
    int below = 0;
    for (int y = c.bottom + 1; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) below += shot.get(x, y) != paper;
    EXPECT_EQ(below, 0) << "pixels drawn below row " << c.bottom;
    EXPECT_EQ(rules().size(), c.rules);
    EXPECT_EQ(find_text("Κύρος, Ιωάννης", 17) == names, c.names_shown);
    // Left out, the names leave ".." in place of the line above them.
    EXPECT_EQ(find_text("Γιορτάζει σήμερα : ", 17) == day_line, c.names_shown);
    EXPECT_EQ(find_text("..", 17) == day_line, !c.names_shown);
  }
}

// A cut that falls on the first line of a day, right after the rule of the
// day before: the line above the rule reads "..", and the rule under it
// goes with the lines left out; nothing is drawn below "..".
TEST_F(HolidaysWindow, ACutOnADaysFirstLineLeavesNoRuleUnderTheDots) {
  set_today(30, 1, 2009);
  name_days({"day|30|1|Κύρος| |0|0|0|", "day|31|1|Ιωάννης| |0|0|0|"});
  const Colour paper = make_colour(250, 250, 250);
  auto listing = [&](int bottom) {
    fill_window(paper);
    list_birthdays_and_namedays(30, 31, 1, bottom);
    shot = host::framebuffer();
  };
  listing(window_height() - 1);
  const int today = find_text("Κύρος", 17);
  ASSERT_GT(today, 0);
  const auto whole = rules();
  // Each day: its date line, a rule, its lines, a rule.
  ASSERT_EQ(whole.size(), 4u);
  // The first row of the 31st's date line, the first piece after the
  // 30th's last rule: the listing ends a row above where that line ends.
  set_font("arial", "greek", 15, 0, 0, 0);
  const int next_day = whole[1].first + whole[1].second + 1;
  ASSERT_EQ(find_text("31/1 : ", 15), next_day);
  const int bottom = next_day + text_height("A") - 2;
  listing(bottom);
  EXPECT_EQ(find_text("..", 17), today) << "the names of the 30th read ..";
  EXPECT_EQ(rules().size(), 1u) << "a rule under the ..";
  int below = 0;
  for (int y = today + 18; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) below += shot.get(x, y) != paper;
  EXPECT_EQ(below, 0) << "pixels drawn below the ..";
}

// ---------------------------------------------------------------- many persons

TEST_F(HolidaysWindow, ThreeHundredBirthdaysOnOneDayLeaveTheNextDayItsPerson) {
  set_today(10, 5, 2009);
  for (int i = 0; i < 300; ++i) person(".", ".", 10, 5, 1950 + i % 50);
  person("Μαρία", "Νικολάου", 11, 5, 1980);
  ASSERT_TRUE(run());
  // The later day's lines are left out below the first day's; its result
  // sound tells that it found its person.
  EXPECT_EQ(sounds(), (std::vector<std::string>{sound("result.wav"), sound("result.wav"), sound("reminder.wav")}));
  EXPECT_GE(find_text("..", 17), 0) << "the listing ends with ..";
  // The window left only its frame's controls and its button behind.
  EXPECT_LE(object_count(), 10);
  EXPECT_GE(find_object("exit"), 1);
}

TEST_F(HolidaysWindow, TheTableFillsNoFurtherThanItsSlotsOnEveryDay) {
  // Every day of the range (the last three of May) has more persons than
  // the table has slots.
  set_today(29, 5, 2009);
  for (int d = 29; d <= 31; ++d)
    for (int i = 0; i < 260; ++i) person(".", ".", d, 5, 1950);
  ASSERT_TRUE(run());
  EXPECT_EQ(sounds().size(), 4u) << "a result sound per day and the reminder";
  EXPECT_GE(find_text("Έχουν γεννέθλια ", 17), 0);
}

// ---------------------------------------------------------------- redraw and leaving

TEST_F(HolidaysWindow, ARedrawListsEverythingAgainWithItsSounds) {
  person("Νίκος", "Παπάς", 3, 3, 1970);
  person("Γιώργος", "Αλεξίου", 4, 3, 1990);
  ASSERT_TRUE(run("wait 200\nminimize\nwait 100\nrestore\nwait 300\n"));
  EXPECT_EQ(sounds(), (std::vector<std::string>{sound("result.wav"), sound("result.wav"), sound("reminder.wav"),
                                                sound("result.wav"), sound("result.wav"), sound("reminder.wav")}));
  EXPECT_GE(find_text("ΝΊΚΟΣ ΠΑΠΆΣ", 17), 0);
  EXPECT_EQ(rules().size(), 10u);
}

TEST_F(HolidaysWindow, LeavingDeletesWindowReadyAndTheCloseControlLeavesToo) {
  ASSERT_TRUE(run());
  EXPECT_FALSE(fs::exists(folder / "window_ready"));

  // The frame's close control instead of "exit".
  reset_objects(0);
  create_object("main_window", "window", "x", "", "", "", 0, 0, window_width() - 1, window_height() - 1);
  const int x = object_x1("wnd_exit") + 3, y = object_y1("wnd_exit") + 3;
  reset_objects(0);
  EXPECT_TRUE(run_screen("wait 200\n" + click_at(x, y), holidays_window));
  EXPECT_FALSE(fs::exists(folder / "window_ready"));
}

TEST_F(HolidaysWindow, WhileItRunsWindowReadyHoldsTheBareFrame) {
  // The script runs out while the window waits: the program ends inside it.
  EXPECT_FALSE(run_screen("wait 300\n", holidays_window));
  ASSERT_TRUE(fs::exists(folder / "window_ready"));
  const std::string kept = backup_test::read_bytes(folder / "window_ready");
  EXPECT_NE(kept.find("\r\nwnd_exit\r\n"), std::string::npos);
  EXPECT_EQ(kept.find("\r\nexit\r\n"), std::string::npos) << "only the frame's controls";
  EXPECT_EQ(kept.find("selection("), std::string::npos);
}

TEST_F(HolidaysWindow, WithoutAnIndexTheNameDaysStillShow) {
  fs::remove(folder / "Database" / "map.map");
  name_days({"day|3|3|Ευτρόπιος| |0|0|0|"});
  ASSERT_TRUE(run());
  EXPECT_GE(find_text("Ευτρόπιος", 17), 0);
  EXPECT_TRUE(sounds().empty());
}

// ---------------------------------------------------------------- the listing alone

TEST_F(HolidaysWindow, TheListingPutsTheTextColourFontAndSearchModeBack) {
  person("Νίκος", "Παπάς", 3, 3, 1970);
  set_text_colour(make_colour(10, 200, 30));
  set_line_style(0, 0, 1);
  list_birthdays_and_namedays(3, 4, 3);
  EXPECT_EQ(text_colour(), make_colour(10, 200, 30));
  EXPECT_EQ(line_width(), 1);
  EXPECT_FALSE(search_silent());
  EXPECT_EQ(object_count(), 0) << "the search's objects are gone";
}

}  // namespace
}  // namespace screen_test

// ---------------------------------------------------------------- from the main menu


namespace screen_test {
namespace {

class FromTheMenu : public HolidaysWindow {
 protected:
  // The menu's column: "buttonc" objects sized by the toolkit from y 150
  // down, 10 pixels apart; a click in the middle of button k (from 1).
  static std::string menu_button(int k) {
    reset_objects(0);
    set_font("arial", "greek", 15, 0, 0, 0);
    create_object("probe", "buttonc", cp("Πληροφορίες"), "no", "", "", -1, 150, -1, 0);
    const int h = object_y2("probe") - object_y1("probe");
    reset_objects(0);
    const int y = 150 + (k - 1) * (h + 10) + h / 2;
    return click_at(window_width() / 2, y);
  }
  static constexpr int kHoliday = 5, kAbout = 7, kExit = 8;
};

TEST_F(FromTheMenu, HolidayOpensTheWindowNotTopmostAndTheMenuComesBack) {
  person("Νίκος", "Παπάς", 3, 3, 1970);
  const std::string leave_holidays = "wait 300\n" + click_at(window_width() / 2, window_height() - 22);
  ASSERT_TRUE(run_screen("wait 300\n" + menu_button(kHoliday) + leave_holidays + "wait 300\n" + menu_button(kExit),
                         main_menu));
  EXPECT_EQ(sounds(), (std::vector<std::string>{sound("result.wav"), sound("reminder.wav")}));
  EXPECT_TRUE(lines_starting("topmost").empty());
  EXPECT_FALSE(fs::exists(folder / "window_ready"));
}

TEST_F(FromTheMenu, AboutAnsweredNoReturnsToTheMenu) {
  // The menu's "exit" after the about window is only there when the menu
  // was built again.
  ASSERT_TRUE(run_screen("wait 300\n" + menu_button(kAbout) + "wait 300\nkey ESCAPE\nanswer no\nwait 300\n" +
                             menu_button(kExit),
                         main_menu));
  const std::vector<std::string> boxes = lines_starting("box ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("buttons=YES/NO icon=? answer=no"), std::string::npos) << boxes[0];
  EXPECT_TRUE(lines_starting("run ").empty());
}

}  // namespace
}  // namespace screen_test

