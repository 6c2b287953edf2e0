// The finance window end to end on the headless backend: scripted clicks
// and keys in; the day files, the printout, the transcript and the
// framebuffer out. Also the window's own small routines.
#include <map>
#include <optional>

#include "contacts/current_user.h"
#include "contacts/fields.h"
#include "contacts/finance_window.h"
#include "contacts/ledger.h"
#include "contacts/ledger_printout.h"
#include "gui/frame.h"
#include "host/cp1253.h"
#include "empty_search_path.h"
#include "screen_fixture.h"

namespace finance_test {
namespace {

namespace fs = std::filesystem;
using backup_test::read_bytes;
using backup_test::write_bytes;

std::string cp(const std::string& utf8) { return host::utf8_to_cp1253(utf8); }

// The graph's and the list's boxes as the window places them.
constexpr int kGraphX1 = 40, kGraphY1 = 51, kGraphX2 = 300, kListX1 = 340, kListX2 = 600;
int graph_y2() { return 480 - 160; }

struct Geometry {
  int top, mid, bottom, step;
  int X(int d) const { return kGraphX1 + 5 + d * step; }
};
Geometry graph_geometry(int days) {
  const int y2 = graph_y2();
  return {kGraphY1 + 5, (kGraphY1 + y2 + 10) / 2, y2 - 5, (kGraphX2 - kGraphX1 - 10) / days};
}

class FinanceWindow : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    financial = folder / "User" / "default" / "Financial";
    fs::create_directories(financial);
    fs::create_directories(folder / "Cache");
    set_default_user();
    init_field_splitter();
    init_finance_unit();
    set_today(7, 5, 2009);
    set_keyboard_language("english");  // the script types Latin letters and digits
  }
  void TearDown() override {
    final_finance_unit();
    ScreenTest::TearDown();
  }

  fs::path day_path(int d, int m, int y) const {
    return financial / ("finance_" + std::to_string(d) + "_" + std::to_string(m) + "_" + std::to_string(y) + ".dat");
  }
  void write_day(int d, int m, int y, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& l : lines) bytes += cp(l) + "\r\n";
    write_bytes(day_path(d, m, y), bytes);
  }

  // The window opened again after the close that ended a run: same size,
  // same skin, the clock back at the given day.
  void reopen(int d = 7, int m = 5, int y = 2009) {
    window_module_reset();
    host::headless::reset();
    host::transcript_clear();
    open_graphics_window("test", 640, 480, 0);
    set_today(d, m, y);
    while (pump_step_nonblocking()) {
    }
    (void)redraw_requested();
    screens_reset();
    event_turn_reset();
  }

  // Where the window puts its objects: one run that only builds it, then
  // the window opened again for the real run.
  void learn_layout(int d = 7, int m = 5, int y = 2009) {
    run_window("");
    for (int i = 1; i <= object_count(); ++i) {
      const OBJECTDATA& o = object_data(i);
      if (!o.NAME.empty()) layout[o.NAME] = o;
    }
    reopen(d, m, y);
  }
  // True when the window returned by itself ("exit").
  bool run_window(const std::string& script) { return run_screen(script, [] { finance_window(); }); }

  std::string press(const std::string& name) const {
    const OBJECTDATA& o = layout.at(name);
    return click_at(o.X1 + 4, o.Y1 + 4);
  }
  // Clicks into the text box, clears what it holds and types the text.
  std::string type_into(const std::string& name, const std::string& text, int old_length = 10) const {
    std::string s = press(name) + "wait 100\nkey END\n";
    for (int i = 0; i < old_length; ++i) s += "key BACKSPACE\n";
    if (!text.empty()) s += "type " + text + "\n";
    return s + "key ENTER\nwait 100\n";
  }
  // Opens the drop-down and clicks its item (from 1).
  std::string choose(const std::string& name, int item) const { return press(name) + "wait 200\n" + pick(name, item); }
  // Clicks the item (from 1) of the drop-down's open list.
  std::string pick(const std::string& name, int item) const {
    const OBJECTDATA& o = layout.at(name);
    const int rh = text_height("A");
    const std::string at = std::to_string(o.X1 + 5) + " " + std::to_string(o.Y2 + 2 + (item - 1) * rh + rh / 2);
    return "move " + at + "\nwait 100\nclick " + at + "\nwait 200\n";
  }
  std::string date_script(const std::string& d, const std::string& m, const std::string& y) const {
    return type_into("s_d", d) + type_into("s_m", m) + type_into("s_y", y);
  }

  static std::vector<std::string> lines_starting(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : host::transcript_lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  static int count_colour(Colour c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += get_pixel(x, y) == c;
    return n;
  }
  // The rightmost column in the rectangle that holds the colour, -1 when none.
  static int rightmost(Colour c, int x1, int y1, int x2, int y2) {
    int r = -1;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (get_pixel(x, y) == c) r = std::max(r, x);
    return r;
  }
  static std::vector<Colour> pixels(int x1, int y1, int x2, int y2) {
    std::vector<Colour> p;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) p.push_back(get_pixel(x, y));
    return p;
  }

  fs::path financial;
  std::map<std::string, OBJECTDATA> layout;
};

const Colour kBlack = make_colour(0, 0, 0), kGraphRed = make_colour(200, 0, 0), kGraphGreen = make_colour(0, 200, 0),
             kBlue = make_colour(0, 0, 255), kRowRed = make_colour(255, 0, 0), kRowGreen = make_colour(0, 255, 0),
             kPurple = make_colour(128, 0, 255);

// ---------------------------------------------------------------- opening

TEST_F(FinanceWindow, OpensOnTodayWithItsMonthAndDay) {
  write_day(7, 5, 2009, {"transact(Ψωμί,,Φούρνος,,3,1,7,5,2009)", "transact(Μισθός,,Εταιρεία,,900,2,7,5,2009)"});
  write_day(12, 5, 2009, {"transact(Βενζίνη,,Πρατήριο,,60,1,12,5,2009)"});
  EXPECT_FALSE(run_window(""));
  EXPECT_EQ(object_value("s_d"), "7");
  EXPECT_EQ(object_value("s_m"), "5");
  EXPECT_EQ(object_value("s_y"), "2009");
  EXPECT_EQ(object_value("move"), "1");
  EXPECT_EQ(object_value("type"), "1");
  EXPECT_TRUE(fs::exists(folder / "window_ready"));  // the window did not end by itself
  EXPECT_TRUE(lines_starting("box ").empty());

  // May has 31 days: income of the 7th above the centre line, expenses of
  // the 7th and the 12th below it, in full height for the month's largest.
  const Geometry g = graph_geometry(31);
  EXPECT_EQ(get_pixel(g.X(7), g.mid - 10), kGraphGreen);
  EXPECT_EQ(get_pixel(g.X(7), g.top + 2), kGraphGreen);
  // 60 of 900 is 8 of the half's 125 pixels.
  EXPECT_EQ(get_pixel(g.X(12), g.mid + 7), kGraphRed);
  EXPECT_NE(get_pixel(g.X(12), g.mid + 12), kGraphRed);
  EXPECT_NE(get_pixel(g.X(9), g.mid + 5), kGraphRed);
  // Days 5, 10, ..., 30 are numbered just under the centre line, from
  // their marks on; nothing is written between the numbers.
  const int h = text_height("A");
  int blank_from = g.X(1);
  for (int d = 5; d <= 30; d += 5) {
    SCOPED_TRACE(d);
    EXPECT_EQ(count_colour(kBlack, blank_from, g.mid + 3, g.X(d) - 1, g.mid + h - 2), 0);
    EXPECT_GT(count_colour(kBlack, g.X(d), g.mid + 3, g.X(d) + 3, g.mid + h - 2), 0);
    blank_from = g.X(d) + text_width(std::to_string(d)) + 1;
  }
  EXPECT_EQ(count_colour(kBlack, blank_from, g.mid + 3, kGraphX2 - 1, g.mid + h - 2), 0);
  // The list of the 7th: its box, an expense row and an income row, and a
  // positive balance in green.
  EXPECT_EQ(get_pixel(kListX1 + 100, kGraphY1), kBlack);
  EXPECT_GT(count_colour(kRowRed, kListX1 + 2, kGraphY1, kListX2 - 2, kGraphY1 + h - 1), 0);
  EXPECT_GT(count_colour(kRowGreen, kListX1 + 2, kGraphY1 + h, kListX2 - 2, kGraphY1 + 2 * h - 1), 0);
  EXPECT_GT(count_colour(kRowGreen, kListX1 + 2, kGraphY1 + 2 * h, kListX2 - 2, kGraphY1 + 4 * h - 1), 0);
}

TEST_F(FinanceWindow, EmptyMonthShowsOneAsScaleAndZerosInBlue) {
  EXPECT_FALSE(run_window(""));
  const Geometry g = graph_geometry(31);
  const int h = text_height("A");
  // "1 €" and "-1 €": the scale texts end where those texts end.
  // (The euro sign's ink ends a few pixels before its advance.)
  const int green_end = rightmost(kGraphGreen, kGraphX1 + 6, g.top, kGraphX2 - 6, g.top + h - 1);
  EXPECT_LE(green_end, kGraphX1 + 5 + text_width(cp("1 €")));
  EXPECT_GE(green_end, kGraphX1 + 5 + text_width(cp("1 €")) - 5);
  const int red_end = rightmost(kGraphRed, kGraphX1 + 6, g.bottom - h, kGraphX2 - 6, g.bottom - 1);
  EXPECT_LE(red_end, kGraphX1 + 5 + text_width(cp("-1 €")));
  EXPECT_GE(red_end, kGraphX1 + 5 + text_width(cp("-1 €")) - 5);
  // The summary in blue, nothing else coloured there.
  const int sy = g.bottom + h - 3;
  EXPECT_GT(count_colour(kBlue, kGraphX1, sy, 639, sy + h - 1), 100);
  EXPECT_EQ(count_colour(kGraphRed, kGraphX1, sy, 639, sy + h - 1), 0);
  EXPECT_EQ(count_colour(kGraphGreen, kGraphX1, sy, 639, sy + h - 1), 0);
  // The day list: two blue lines at the top of its area, no box or band.
  EXPECT_GT(count_colour(kBlue, kListX1, kGraphY1, kListX2, kGraphY1 + h - 1), 20);
  EXPECT_GT(count_colour(kBlue, kListX1, kGraphY1 + h, kListX2, kGraphY1 + 2 * h - 1), 20);
  EXPECT_EQ(count_colour(kBlack, kListX1, kGraphY1 - h - 2, kListX2, kGraphY1 + 2 * h), 0);
  EXPECT_EQ(count_colour(kBlack, kListX1, graph_y2(), kListX2, graph_y2()), 0);
}

TEST_F(FinanceWindow, ExitLeavesTheWindowAndItsFlashFile) {
  learn_layout();
  EXPECT_TRUE(run_window(press("exit")));
  EXPECT_FALSE(fs::exists(folder / "window_ready"));
}

// ---------------------------------------------------------------- adding

TEST_F(FinanceWindow, AddOnThirdOfAprilWritesTheFileAndShowsApril) {
  write_day(20, 5, 2009, {"transact(big,,x,,5000,1,20,5,2009)"});
  learn_layout();
  std::string script = date_script("3", "4", "2009") + type_into("amount", "25") + type_into("person", "nikos") +
                       type_into("label", "cafe") + type_into("tags", "out") + choose("move", 2) + press("add") +
                       "wait 1000\n";
  EXPECT_FALSE(run_window(script));
  EXPECT_EQ(read_bytes(day_path(3, 4, 2009)), "transact(cafe,,nikos,out,25,2,3,4,2009)\r\n");
  ASSERT_EQ(lines_starting("sound ").size(), 1u);
  EXPECT_EQ(lines_starting("sound ")[0], "sound \"Sounds\\\\money.wav\"");
  // The boxes empty, the lists back at their first entries, the date kept.
  for (const char* box : {"amount", "person", "label", "tags"}) EXPECT_EQ(object_value(box), "") << box;
  EXPECT_EQ(object_value("move"), "1");
  EXPECT_EQ(object_value("type"), "1");
  EXPECT_EQ(object_value("s_d"), "3");
  EXPECT_EQ(object_value("s_m"), "4");
  EXPECT_EQ(object_value("s_y"), "2009");
  // April's graph (30 days) with the income of the 3rd in full height, and
  // the list of the 3rd.
  const Geometry g = graph_geometry(30);
  EXPECT_EQ(get_pixel(g.X(3), g.top + 2), kGraphGreen);
  const int h = text_height("A");
  EXPECT_GT(count_colour(kRowGreen, kListX1 + 2, kGraphY1, kListX2 - 2, kGraphY1 + h - 1), 0);
  EXPECT_TRUE(lines_starting("box ").empty());
}

// After an add the content is built again over the window as it was: the
// graph of the new month must look exactly as when the window opens on it.
TEST_F(FinanceWindow, ChangingMonthLeavesNoLineOfTheOldGraph) {
  for (int d = 1; d <= 31; ++d)
    write_day(d, 5, 2009, {"transact(a,,x,," + std::to_string(d * 37 % 100 + 1) + ",1,0,0,0)",
                           "transact(b,,x,," + std::to_string(d * 53 % 100 + 1) + ",2,0,0,0)"});
  write_day(3, 4, 2009, {"transact(first,,x,,10,1,3,4,2009)"});
  learn_layout();
  EXPECT_FALSE(run_window(date_script("3", "4", "2009") + type_into("amount", "4") + press("add") + "wait 1000\n"));
  ASSERT_EQ(lines_starting("sound ").size(), 1u);
  // The graph's box, the summary line under it and the day list's area
  // with the lines that run a little past its box.
  const int h = text_height("A"), sy = graph_y2() - 5 + h - 3;
  auto graph_pixels = [&] {
    std::vector<Colour> p = pixels(kGraphX1, kGraphY1, kGraphX2, graph_y2());
    for (Colour c : pixels(kGraphX1, graph_y2() + 1, 634, std::max(sy + h - 1, 480 - 130 - 4))) p.push_back(c);
    for (Colour c : pixels(kListX1, kGraphY1 - h - 2, 634, graph_y2())) p.push_back(c);
    return p;
  };
  const std::vector<Colour> after_add = graph_pixels();
  // The old month's bars were there before the add.
  EXPECT_GT(count_colour(kGraphGreen, kGraphX1 + 6, kGraphY1 + 1, kGraphX2 - 1, graph_y2() - 1), 50);

  reopen(3, 4, 2009);
  EXPECT_FALSE(run_window(""));
  EXPECT_EQ(object_value("s_m"), "4");
  EXPECT_TRUE(after_add == graph_pixels());
}

TEST_F(FinanceWindow, YearsZeroAndLargeAreTaken) {
  for (const char* year : {"0", "99999"}) {
    SCOPED_TRACE(year);
    learn_layout();
    EXPECT_FALSE(run_window(type_into("s_y", year) + type_into("amount", "8") + press("add") + "wait 1000\n"));
    EXPECT_EQ(read_bytes(day_path(7, 5, std::stoi(year))),
              std::string("transact(,,,,8,1,7,5,") + year + ")\r\n");
    EXPECT_EQ(object_value("s_y"), year);
    reopen();
  }
}

// What the window refuses is refused before anything is written: no day
// file, no sound, a notice, and the typed text stays.
TEST_F(FinanceWindow, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::string box, text;
    std::string day = "7", month = "5";
    const char* notice_part;
  };
  const std::vector<Case> cases = {
      {"decimal point", "amount", "12.50", "7", "5", "ακέραιος"},
      {"no amount", "amount", "", "7", "5", "ακέραιος"},
      {"Greek decimal comma", "amount", "12,50", "7", "5", "( ) ,"},
      {"letter in the amount", "amount", "12a", "7", "5", "ακέραιος"},
      {"parenthesis in the label", "label", "ab(", "7", "5", "( ) ,"},
      {"comma in the person", "person", "x,y", "7", "5", "( ) ,"},
      {"31 April", "amount", "5", "31", "4", "δεν υπάρχει"},
      {"month 13", "amount", "5", "1", "13", "δεν υπάρχει"},
      {"day 0", "amount", "5", "0", "5", "δεν υπάρχει"},
  };
  std::map<std::string, std::string> box_of;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    learn_layout();
    std::string script = type_into(c.box, c.text);
    if (c.day != "7") script += type_into("s_d", c.day);
    if (c.month != "5") script += type_into("s_m", c.month);
    script += press("add") + "answer ok\nwait 1000\n";
    EXPECT_FALSE(run_window(script));
    const auto boxes = lines_starting("box ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.notice_part), std::string::npos) << boxes[0];
    box_of[c.what] = boxes[0];
    EXPECT_TRUE(lines_starting("sound ").empty());
    EXPECT_TRUE(fs::is_empty(financial));
    EXPECT_EQ(object_value(c.box), c.text);
    EXPECT_EQ(object_value("s_d"), c.day);
    reopen();
  }
  // No amount is told as an amount with a decimal point is.
  EXPECT_EQ(box_of["no amount"], box_of["decimal point"]);
}

// A list closed without a choice keeps what it showed: ESCAPE, a click
// outside it, or its box pressed again leave the kind (and the category)
// as chosen before, and the transaction is stored under that kind.
TEST_F(FinanceWindow, AListClosedWithoutAChoiceKeepsItsValue) {
  learn_layout();
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> close;
  } cases[] = {
      {"ESCAPE", [](const std::string&) { return std::string("key ESCAPE\nwait 200\n"); }},
      {"a click outside the list", [](const std::string&) { return std::string("move 620 250\nwait 100\nclick 620 250\nwait 200\n"); }},
      {"its box pressed again", [this](const std::string& list) { return press(list) + "wait 200\n"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reopen();
    // The category list opens over its own box, so a second press there
    // falls on a row: only the other two close it unchosen.
    const bool type_too = c.what != std::string("its box pressed again");
    EXPECT_FALSE(run_window(type_into("amount", "5") + press("type") + "wait 200\n" +
                            (type_too ? c.close("type") : std::string("key ESCAPE\nwait 200\n")) + "wait 500\n"));
    EXPECT_EQ(object_value("type"), "1");
    reopen();
    EXPECT_FALSE(run_window(type_into("amount", "5") + choose("move", 2) + press("move") + "wait 200\n" +
                            c.close("move") + press("add") + "wait 1000\n"));
    EXPECT_TRUE(lines_starting("box ").empty());
    const std::string stored = read_bytes(day_path(7, 5, 2009));
    EXPECT_NE(stored.find(",5,2,7,5,2009)"), std::string::npos) << stored;
    fs::remove(day_path(7, 5, 2009));
  }
}

// A redraw (the window restored) rebuilds the window with what the user
// chose in its lists: the transaction is stored under the kind chosen.
TEST_F(FinanceWindow, AChoiceInAListStaysOverARedraw) {
  learn_layout();
  EXPECT_FALSE(run_window(type_into("amount", "5") + choose("move", 2) + "minimize\nwait 200\nrestore\nwait 500\n" +
                          press("add") + "wait 1000\n"));
  EXPECT_TRUE(lines_starting("box ").empty());
  const std::string stored = read_bytes(day_path(7, 5, 2009));
  EXPECT_NE(stored.find(",5,2,7,5,2009)"), std::string::npos) << stored;
}

TEST_F(FinanceWindow, RefusedDateKeepsTheShownDate) {
  learn_layout();
  // 31/4 refused, then the window is shown again (a redraw rebuilds it):
  // the graph stays on May 2009, and the boxes keep what was typed.
  EXPECT_FALSE(run_window(date_script("31", "4", "2010") + press("add") + "answer ok\nwait 500\nminimize\nwait "
                                                                           "200\nrestore\nwait 500\n"));
  EXPECT_EQ(object_value("s_d"), "31");
  EXPECT_EQ(object_value("s_m"), "4");
  EXPECT_EQ(object_value("s_y"), "2010");
  EXPECT_FALSE(fs::exists(day_path(31, 4, 2010)));
  const Geometry may = graph_geometry(31);
  const std::vector<Colour> drawn = pixels(kGraphX1, kGraphY1, kGraphX2, graph_y2());
  reopen();
  EXPECT_FALSE(run_window(""));
  EXPECT_TRUE(drawn == pixels(kGraphX1, kGraphY1, kGraphX2, graph_y2())) << "the graph is May's, step " << may.step;
}

TEST_F(FinanceWindow, ThirtySixthTransactionOfADayIsRefused) {
  std::vector<std::string> lines;
  for (int i = 0; i < 35; ++i) lines.push_back("transact(l,,p,,1,1,7,5,2009)");
  write_day(7, 5, 2009, lines);
  const std::string before = read_bytes(day_path(7, 5, 2009));
  learn_layout();
  EXPECT_FALSE(run_window(type_into("amount", "2") + press("add") + "answer ok\nwait 1000\n"));
  ASSERT_EQ(lines_starting("box ").size(), 1u);
  EXPECT_NE(lines_starting("box ")[0].find("35"), std::string::npos);
  EXPECT_EQ(read_bytes(day_path(7, 5, 2009)), before);
  EXPECT_TRUE(lines_starting("sound ").empty());
}

TEST_F(FinanceWindow, MissingFinancialFolderGivesTheWriteFailureBox) {
  fs::remove_all(financial);
  learn_layout();
  EXPECT_FALSE(run_window(type_into("amount", "25") + press("add") + "answer ok\nwait 1000\n"));
  const auto boxes = lines_starting("box ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "box caption=\"Αποτυχία εγγραφής\" text=\"Δεν ήταν δυνατή η εγγραφή..\" buttons=OK icon=! answer=ok");
  EXPECT_TRUE(lines_starting("sound ").empty());
  EXPECT_FALSE(fs::exists(financial));
  EXPECT_EQ(object_value("amount"), "25");
}

// A day whose last line lost its line end: the added 5 starts a line of its
// own, and the day's balance counts it with the 42 before (the cut line has
// no kind and counts nowhere).
TEST_F(FinanceWindow, AnAddAfterACutLineIsListedAndCounted) {
  write_bytes(day_path(7, 5, 2009), "transact(,,,,42,1,7,5,2009)\r\ntransact(,,,,1");
  learn_layout();
  EXPECT_FALSE(run_window(type_into("amount", "5") + press("add") + "wait 1000\n"));
  ASSERT_EQ(lines_starting("sound ").size(), 1u);
  EXPECT_EQ(read_bytes(day_path(7, 5, 2009)),
            "transact(,,,,42,1,7,5,2009)\r\ntransact(,,,,1\r\ntransact(,,,,5,1,7,5,2009)\r\n");
  // Three rows, then the balance of -47 in red, as the same text drawn by
  // hand on the list's colour.
  const int h = text_height("A"), y = kGraphY1 + 3 * h;
  const std::vector<Colour> drawn = pixels(kListX1 + 2, y + 1, kListX2 - 2, y + h - 1);
  fill_rectangle(kListX1 + 1, y + 1, kListX2 - 1, y + h - 1, gui_colour(1), gui_colour(1));
  set_text_colour(kRowRed);
  draw_text_at(kListX1 + 5, y, abbreviate_text(cp("Σημερινό σύνολο.. (-47€ )"), kListX2 - kListX1 - 18));
  EXPECT_TRUE(drawn == pixels(kListX1 + 2, y + 1, kListX2 - 2, y + h - 1));
}

// The kind list left open and the amount box clicked: the click closes the
// list without a choice and goes no further, so the amount typed next goes
// nowhere, and ENTER opens the list again. A kind chosen there and "Προσθήκη"
// then find an empty amount box, which is refused with the box of an amount
// the totals cannot read, and nothing is written.
TEST_F(FinanceWindow, KindListLeftOpenAndTheAmountBoxClickedStoresNoEmptyAmount) {
  learn_layout();
  const std::string script = press("move") + "wait 200\n" + press("amount") + "wait 100\ntype 25\nkey ENTER\nwait 200\n" +
                             pick("move", 1) + press("add") + "answer ok\nwait 1000\n";
  EXPECT_FALSE(run_window(script));
  EXPECT_EQ(object_value("move"), "1");
  EXPECT_EQ(object_value("amount"), "");
  const auto boxes = lines_starting("box ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "box caption=\" \" text=\"Η συναλλαγή δεν καταχωρήθηκε.\\nΤο ποσό πρέπει να είναι ακέραιος αριθμός ευρώ, "
            "για παράδειγμα 12 ή -12, χωρίς υποδιαστολή.\" buttons=OK icon=! answer=ok");
  EXPECT_TRUE(lines_starting("sound ").empty());
  EXPECT_TRUE(fs::is_empty(financial));
}

// A line without an amount from an older run is listed and counts nothing.
TEST_F(FinanceWindow, AStoredLineWithoutAnAmountIsListedAndCountsNothing) {
  write_day(7, 5, 2009, {"transact(none,,,,,1,7,5,2009)"});
  EXPECT_FALSE(run_window(""));
  // Listed in red, and the balance is 0: blue.
  const int h = text_height("A");
  EXPECT_GT(count_colour(kRowRed, kListX1 + 2, kGraphY1, kListX2 - 2, kGraphY1 + h - 1), 0);
  EXPECT_GT(count_colour(kBlue, kListX1 + 2, kGraphY1 + h, kListX2 - 2, kGraphY1 + 3 * h - 1), 20);
}

// ---------------------------------------------------------------- printing

TEST_F(FinanceWindow, PrintWritesThePageAndGivesTheBrowserItsPath) {
  write_day(3, 5, 2009, {"transact(Ψωμί,,Φούρνος,,3,1,3,5,2009)"});
  learn_layout();
  EXPECT_FALSE(run_window(press("print") + "answer ok\nwait 1000\n"));
  const std::string page = read_bytes(folder / "Cache" / "finance_printout.html");
  EXPECT_NE(page.find(cp("<td>Ψωμί</td><td>Φούρνος</td>\r\n")), std::string::npos);
  const auto runs = lines_starting("run ");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NE(runs[0].find("iexplore.exe\" args=[" + host::transcript_quote(finance_printout_path()) + "] "),
            std::string::npos)
      << runs[0];
  // The OK box of the browser's return, no other.
  ASSERT_EQ(lines_starting("box ").size(), 1u);
  EXPECT_NE(lines_starting("box ")[0].find("Πατήστε OK για επιστροφή.."), std::string::npos);
  // Built again from the frame: the window is still open on May.
  EXPECT_EQ(object_value("print"), "1");
  EXPECT_EQ(object_value("s_m"), "5");
}

// No browser could be started: the box that says where the page was made,
// and not the box that waits for the browser's return.
TEST_F(FinanceWindow, NoBrowserTellsWhereThePageIs) {
  learn_layout();
  for (const bool real_start : {false, true}) {
    SCOPED_TRACE(real_start ? "nothing on the search path" : "a start that answers not started");
    fs::remove(folder / "Cache" / "finance_printout.html");
    reopen();
    std::optional<EmptySearchPath> nothing_installed;
    if (real_start)
      nothing_installed.emplace(root / "empty");
    else
      host::set_run_handler([](const host::RunRequest&) { return host::RunResult{}; });
    EXPECT_FALSE(run_window(press("print") + "answer ok\nanswer ok\nwait 1000\n"));
    host::set_run_handler(nullptr);
    EXPECT_TRUE(fs::exists(folder / "Cache" / "finance_printout.html"));
    EXPECT_EQ(lines_starting("run ").size(), 1u) << "the browser was tried";
    EXPECT_EQ(lines_starting("box "),
              std::vector<std::string>{"box caption=\"Εκτυπώθηκε αρχείο..\" text=\"Δημιουργήθηκε συγκεντρωτικό "
                                       "αρχείο στο φάκελο Cache..\" buttons=OK icon=I answer=ok"});
  }
}

TEST_F(FinanceWindow, MissingCacheFolderTellsAndOpensNoBrowser) {
  fs::remove_all(folder / "Cache");
  learn_layout();
  EXPECT_FALSE(run_window(press("print") + "answer ok\nwait 1000\n"));
  EXPECT_TRUE(lines_starting("run ").empty());
  const auto boxes = lines_starting("box ");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Cache"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "Cache"));
}

// ---------------------------------------------------------------- inside the window

// Every object the window makes lies inside the window's frame; "Add Tags",
// the last of its row, ends at x 634 and leaves the frame's right edge
// as it is on the rows above.
TEST_F(FinanceWindow, EveryObjectEndsInsideTheFrame) {
  EXPECT_FALSE(run_window(""));
  for (const char* name : {"comm1", "amount", "comm2", "comm3", "person", "move", "type", "acomm0", "s_d",
                           "acomm1", "s_m", "acomm2", "s_y", "acomm3", "label", "comm4", "tags", "add_tags", "add",
                           "print", "exit"}) {
    SCOPED_TRACE(name);
    ASSERT_GT(find_object(name), 0);
    EXPECT_GE(object_x1(name), 4);
    EXPECT_LE(object_x2(name), 634);
    EXPECT_LE(object_y2(name), 479);
  }
  EXPECT_EQ(object_x2("add_tags"), 634);
  EXPECT_GE(object_x1("add_tags"), object_x2("tags") + 5);
  for (int y = object_y1("add_tags"); y <= object_y2("add_tags"); ++y)
    EXPECT_TRUE(pixels(636, y, 639, y) == pixels(636, 200, 639, 200)) << y;
}

// The month summary under the graph: the Part's line where it fits, the
// same words on two lines in a smaller font where they would run past the
// window (nine-digit totals), each compared with the texts drawn by hand on
// the window's colour; the summary never reaches the frame or the fields.
TEST_F(FinanceWindow, MonthSummaryEndsInsideTheWindow) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // day lines of 2 May 2009
    Colour colour;
    std::string totals, balance;
    bool two_lines;
  };
  const std::vector<Case> cases = {
      {"one line", {"transact(a,,x,,40,1,2,5,2009)", "transact(b,,x,,75,2,2,5,2009)"}, kGraphGreen,
       "Σύνολο μήνα έσοδα:75€ έξοδα:40€ χρέος:0€ δανεισμός:0€", "->  Συνολικά:35€ για αυτό τον μήνα", false},
      {"nine digits",
       {"transact(a,,x,,999999999,1,2,5,2009)", "transact(b,,x,,100000000,2,2,5,2009)",
        "transact(c,,x,,999999999,3,2,5,2009)", "transact(d,,x,,100000000,4,2,5,2009)"},
       kGraphRed, "Σύνολο μήνα έσοδα:100000000€ έξοδα:999999999€ χρέος:999999999€ δανεισμός:100000000€",
       "->  Συνολικά:-1799999998€ για αυτό τον μήνα", true},
  };
  // The fields' boxes start at fields_top; their frame's outer line is the
  // row above, the band ends above that.
  const int h = text_height("A"), band_top = graph_y2() + 1, fields_top = 480 - 130 - 3, band_end = fields_top - 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(financial)) fs::remove(e.path());
    write_day(2, 5, 2009, c.lines);
    EXPECT_FALSE(run_window(""));
    // Nothing of the summary on the frame, the fields and their frames'
    // outer line untouched by it.
    EXPECT_EQ(count_colour(c.colour, 635, band_top, 639, fields_top - 1), 0);
    EXPECT_EQ(count_colour(c.colour, 0, band_end + 1, 639, 479), 0);
    const std::vector<Colour> drawn = pixels(kGraphX1, band_top, 635, band_end);
    fill_rectangle(kGraphX1, band_top, 635, band_end, gui_colour(1), gui_colour(1));
    set_text_colour(c.colour);
    if (!c.two_lines) {
      draw_text_at(kGraphX1, graph_y2() - 5 + h - 3, cp(c.totals + "  " + c.balance));
    } else {
      set_font("arial", "greek", 13, 0, 0, 0);
      draw_text_at(kGraphX1, band_top, cp(c.totals));
      draw_text_at(kGraphX1, band_top + text_height("A") - 1, cp(c.balance));
      set_font("arial", "greek", 15, 0, 0, 0);
    }
    EXPECT_TRUE(drawn == pixels(kGraphX1, band_top, 635, band_end));
    EXPECT_LE(rightmost(c.colour, kGraphX1, band_top, 639, fields_top - 1), 634);
    reopen();
  }
}

// ---------------------------------------------------------------- the day list

// The rows of the kinds worded from the other side, and an unknown kind in
// the colour of the row before it, compared with the same texts drawn by
// hand on the list's colour.
TEST_F(FinanceWindow, DayListRowsAndTheirColours) {
  write_day(7, 5, 2009, {"transact(Δάνειο,,Γιώργος,,300,3,7,5,2009)", "transact(Πίσω,,Ελένη,,80,4,7,5,2009)",
                         "transact(Άλλο,,Κανείς,,5,9,7,5,2009)", "transact(Ψωμί,,Φούρνος,,3,1,7,5,2009)"});
  EXPECT_FALSE(run_window(""));
  const int h = text_height("A");
  struct Row {
    const char* text;
    Colour colour;
  } rows[] = {{"300 € δανεισμός προς Γιώργος - Δάνειο", kPurple},
              {"80 € χρέος από Ελένη - Πίσω", kPurple},
              {"5 €  Κανείς - Άλλο", kPurple},
              {"3 € έξοδα προς Φούρνος - Ψωμί", kRowRed}};
  std::vector<std::vector<Colour>> drawn;
  for (int i = 0; i < 4; ++i)
    drawn.push_back(pixels(kListX1 + 2, kGraphY1 + 1 + i * h, kListX2 - 2, kGraphY1 + i * h + h - 1));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].text);
    const int y = kGraphY1 + i * h;
    fill_rectangle(kListX1 + 1, y + 1, kListX2 - 1, y + h - 1, gui_colour(1), gui_colour(1));
    set_text_colour(rows[i].colour);
    draw_text_at(kListX1 + 5, y, cp(rows[i].text));
    EXPECT_TRUE(drawn[i] == pixels(kListX1 + 2, y + 1, kListX2 - 2, y + h - 1));
  }
  // The balance: 80 - 300 - 3 = -223, in red.
  EXPECT_GT(count_colour(kRowRed, kListX1 + 2, kGraphY1 + 4 * h, kListX2 - 2, kGraphY1 + 6 * h - 1), 20);
}

TEST_F(FinanceWindow, BalancedDayIsBlue) {
  write_day(7, 5, 2009, {"transact(a,,x,,50,1,7,5,2009)", "transact(b,,y,,50,2,7,5,2009)"});
  EXPECT_FALSE(run_window(""));
  const int h = text_height("A");
  EXPECT_GT(count_colour(kBlue, kListX1 + 2, kGraphY1 + 2 * h, kListX2 - 2, kGraphY1 + 4 * h - 1), 40);
  EXPECT_EQ(count_colour(kRowGreen, kListX1 + 2, kGraphY1 + 2 * h, kListX2 - 2, kGraphY1 + 4 * h - 1), 0);
}

// Rows too long for the list, of letters narrower and wider than "A", and
// the day's totals under them, which are too long after any transaction:
// every row is drawn, and its ink (the pixels of its colour in its line)
// stays left of the box's right border.
TEST_F(FinanceWindow, LongRowsAndTheTotalsStayInsideTheListBox) {
  std::string iota;
  for (int i = 0; i < 60; ++i) iota += "ι";
  const std::string narrow(60, 'l'), wide = "ΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜΜ";
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // of 7 May 2009
    std::vector<Colour> colours;     // of each row, the balance and the totals
  };
  const std::vector<Case> cases = {
      {"one expense", {"transact(Ψωμί,,Φούρνος,,1200,1,7,5,2009)"}, {kRowRed, kRowRed, kRowRed}},
      {"one income", {"transact(Μισθός,,Εταιρεία,,1200,2,7,5,2009)"}, {kRowGreen, kRowGreen, kRowGreen}},
      {"long rows of every kind",
       {"transact(Ψωμί,," + iota + ",,12,1,7,5,2009)", "transact(" + narrow + ",,Ελένη,,5,2,7,5,2009)",
        "transact(" + wide + ",,Γιώργος,,7,3,7,5,2009)", "transact(" + iota + ",," + narrow + ",,14,4,7,5,2009)"},
       {kRowRed, kRowGreen, kPurple, kPurple, kBlue, kBlue}},
  };
  const int h = text_height("A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(financial)) fs::remove(e.path());
    write_day(7, 5, 2009, c.lines);
    EXPECT_FALSE(run_window(""));
    for (size_t i = 0; i < c.colours.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i + 1));
      const int y = kGraphY1 + int(i) * h;
      EXPECT_GT(count_colour(c.colours[i], kListX1 + 1, y, kListX2 - 1, y + h - 1), 20);
      EXPECT_LT(rightmost(c.colours[i], kListX1 + 1, y, 639, y + h - 1), kListX2);
    }
    reopen();
  }
}

// A day of more rows than the list's box holds: the list ends with the last
// row that fits and a ".." row before the day's two total lines, all of
// them inside the box; below the box the window is as on a day without
// transactions. After an add dated another day, nothing of the long day
// stays.
TEST_F(FinanceWindow, TheDayListKeepsInsideItsBox) {
  const int h = text_height("A");
  const int y2 = graph_y2();
  const int fitting = (y2 - 1 - kGraphY1) / h;
  // What the window shows below the box and the month's summary under the
  // graph (which runs on under the list) on an empty day: the form, above
  // the pointer's mark in the corner.
  const int form = y2 + 2 * h;
  EXPECT_FALSE(run_window(""));
  const std::vector<Colour> bare = pixels(kListX1 - 2, form, 639, 470);
  reopen();
  struct Case {
    int rows;
    int shown;  // rows drawn before the totals
    bool cut;
  } cases[] = {{fitting - 2, fitting - 2, false}, {fitting - 1, fitting - 3, true}, {35, fitting - 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    std::vector<std::string> lines;
    for (int i = 1; i <= c.rows; ++i)
      lines.push_back("transact(καφές " + std::to_string(i) + ",,Καφετέρια,,22,1,7,5,2009)");
    write_day(7, 5, 2009, lines);
    EXPECT_FALSE(run_window(""));
    EXPECT_TRUE(pixels(kListX1 - 2, form, 639, 470) == bare) << "a row runs below the list's box";
    // The last row before the totals: the day's row, or "..".
    const int y = kGraphY1 + (c.shown - 1 + (c.cut ? 1 : 0)) * h;
    const std::vector<Colour> drawn = pixels(kListX1 + 2, y + 1, kListX2 - 2, y + h - 1);
    fill_rectangle(kListX1 + 1, y + 1, kListX2 - 1, y + h - 1, gui_colour(1), gui_colour(1));
    set_text_colour(kRowRed);
    const std::string row = cp("22 € έξοδα προς Καφετέρια - καφές " + std::to_string(c.shown));
    draw_text_at(kListX1 + 5, y, c.cut ? std::string("..") : row);
    EXPECT_TRUE(drawn == pixels(kListX1 + 2, y + 1, kListX2 - 2, y + h - 1)) << "the row above the totals";
    // The totals, in red, in the two rows after it, above the bottom edge.
    const int totals = kGraphY1 + (c.shown + (c.cut ? 1 : 0)) * h;
    EXPECT_LE(totals + 2 * h, y2);
    EXPECT_GT(count_colour(kRowRed, kListX1 + 2, totals, kListX2 - 2, totals + h - 1), 20);
    EXPECT_GT(count_colour(kRowRed, kListX1 + 2, totals + h, kListX2 - 2, totals + 2 * h - 1), 20);
    reopen();
  }
  // An add dated the 3rd: the 3rd is shown, and below its box the window
  // is as bare as ever.
  learn_layout();
  EXPECT_FALSE(run_window(date_script("3", "5", "2009") + type_into("amount", "25") + press("add") + "wait 1000\n"));
  EXPECT_EQ(read_bytes(day_path(3, 5, 2009)), "transact(,,,,25,1,3,5,2009)\r\n");
  const std::vector<Colour> after_add = pixels(kListX1 - 2, form, 639, 470);
  EXPECT_EQ(count_colour(kRowRed, kListX1 + 2, kGraphY1 + 3 * h, kListX2 - 2, y2 - 1), 0) << "a row of the 7th stays";
  // The window opened on the 3rd shows the same form.
  reopen(3, 5, 2009);
  EXPECT_FALSE(run_window(""));
  EXPECT_TRUE(pixels(kListX1 - 2, form, 639, 470) == after_add) << "a row of the 7th stays";
}

// ---------------------------------------------------------------- small routines

TEST_F(FinanceWindow, AbbreviateText) {
  const int a = text_width("A");
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int w = text_width(text);
  EXPECT_EQ(abbreviate_text(text, w), text);
  EXPECT_EQ(abbreviate_text(text, w + 50), text);
  EXPECT_EQ(abbreviate_text("", 0), "");
  // One pixel short: n = 0, the last two characters give way to "..".
  EXPECT_EQ(abbreviate_text(text, w - 1), text.substr(0, 24) + "..");
  // n widths of "A" over: n more characters go.
  EXPECT_EQ(abbreviate_text(text, w - 3 * a), text.substr(0, 21) + "..");
  EXPECT_EQ(abbreviate_text(text, w - 3 * a - 1), text.substr(0, 21) + "..");
  EXPECT_EQ(abbreviate_text(text, w - 4 * a), text.substr(0, 20) + "..");
  // So wide that at most one character would be left; two are left where
  // they and ".." fit (letters as wide as "A", so the cut by widths of
  // "A" leaves what fits).
  const std::string as(26, 'A');
  EXPECT_EQ(abbreviate_text(text, w - 23 * a), "..");
  EXPECT_EQ(abbreviate_text(as, 26 * a - 23 * a), "..");
  EXPECT_EQ(abbreviate_text(as, 26 * a - 22 * a), "AA..");
  EXPECT_EQ(abbreviate_text("ABC", 1), "..");
  EXPECT_EQ(abbreviate_text("ABC", -100), "..");
}

// Where the cut by widths of "A" leaves the text too wide (letters narrower
// than "A" were cut), characters go one at a time until the text and its
// ".." fit; where it fits (wider letters), it stays. The widths are mostly
// those of the expected results, so each is the longest that fits.
TEST_F(FinanceWindow, AbbreviateTextFitsTheWidth) {
  const std::string iota = cp("ιιιιιιιιιιιιιιιιιιιιιιιιιιιιιι"), mu = cp("ΜΜΜΜΜΜΜΜΜΜΜΜ");
  const std::string ells(30, 'l');
  const int a = text_width("A"), dots = text_width("..");
  struct Case {
    std::string text;
    int width;
    std::string result;
  } cases[] = {
      {iota, text_width(iota.substr(0, 10) + ".."), iota.substr(0, 10) + ".."},
      {iota, text_width(iota.substr(0, 10) + "..") - 1, iota.substr(0, 9) + ".."},
      {ells, text_width(ells.substr(0, 12) + ".."), ells.substr(0, 12) + ".."},
      {mu + iota, text_width(mu + iota.substr(0, 2) + ".."), mu + iota.substr(0, 2) + ".."},
      {mu + iota, text_width(mu.substr(0, 5) + ".."), mu.substr(0, 5) + ".."},
      {cp("ΜΙΧΑΛΗΣ ιιιιιιιι"), text_width(cp("ΜΙΧΑΛ..")), cp("ΜΙΧΑΛ..")},
      // A few pixels past it, short of "ΜΙΧΑΛΗ..": each letter that goes
      // takes its own width off, not that of the letter before it.
      {cp("ΜΙΧΑΛΗΣ ιιιιιιιι"), text_width(cp("ΜΙΧΑΛ..")) + text_width(cp("ι")), cp("ΜΙΧΑΛ..")},
      // Letters wider than "A": the cut of n widths of "A" already fits and is kept.
      {mu, text_width(mu) - 3 * a, mu.substr(0, 7) + ".."},
      {mu, text_width(mu) - 1, mu.substr(0, 10) + ".."},
      // Nothing fits: ".." alone.
      {iota, text_width(iota.substr(0, 2) + "..") - 1, ".."},
      {iota, dots - 1, ".."},
      {mu, 0, ".."},
      {mu, -50, ".."},
  };
  ASSERT_LT(text_width(cp("ΜΙΧΑΛ..")) + text_width(cp("ι")), text_width(cp("ΜΙΧΑΛΗ..")));
  for (const Case& c : cases) {
    SCOPED_TRACE(host::cp1253_to_utf8(c.text) + " in " + std::to_string(c.width));
    const std::string r = abbreviate_text(c.text, c.width);
    EXPECT_EQ(host::cp1253_to_utf8(r), host::cp1253_to_utf8(c.result));
    if (r != "..") {
      EXPECT_LE(text_width(r), c.width);
    }
  }
}

TEST_F(FinanceWindow, ScaleValue) {
  struct Case {
    std::int64_t a, b, c, d, r;
  } cases[] = {{100, 200, 5, 10, 50},     {200, 100, 5, 10, -50},   {0, 130, 7, 3, 303},   {0, 130, -7, 3, -303},
               {0, 130, 1, 0, 0},         {0, 130, 4000000000, 4000000000, 130},
               {56, 185, 2000000000, 2100000000, 122}};
  for (const Case& c : cases) EXPECT_EQ(scale_value(c.a, c.b, c.c, c.d), c.r) << c.a << " " << c.b << " " << c.c;
}

TEST_F(FinanceWindow, EntryRefusals) {
  struct Case {
    std::string label, person, tags, amount;
    bool refused;
    std::string kind = "1";
  } cases[] = {
      {"a", "b", "c", "12", false},     {"", "", "", "", true},          {"", "", "", "0", false},         {"a", "b", "c", "-12", false},
      {"a", "b", "c", "+3", false},     {"a", "b", "c", "2147483647", false},
      {"a", "b", "c", "2147483648", true}, {"a", "b", "c", "-2147483648", false},
      {"a", "b", "c", "12.5", true},    {"a", "b", "c", " 12", true},     {"a", "b", "c", "$10", true},
      {"a", "b", "c", "-", true},       {"a)", "b", "c", "1", true},      {"a", "b\t", "c", "1", true},
      {"a", "b", "c\n", "1", true},     {"a", "b", "c,d", "1", true},     {std::string(990, 'x'), "", "", "1", false},
      {std::string(990, 'x'), "", std::string(20, 'y'), "1", true},
      {"a", "b", "c", "1", false, "4"},  {"a", "b", "c", "1", true, "0"},    {"a", "b", "c", "1", true, "5"},
      {"a", "b", "c", "1", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label.substr(0, 10) + "|" + c.person + "|" + c.tags + "|" + c.amount + "|" + c.kind);
    EXPECT_EQ(!finance_entry_refusal(c.label, c.person, c.tags, c.amount, c.kind, 7, 5, 2009).empty(), c.refused);
  }
}

}  // namespace
}  // namespace finance_test
