#include "contacts/finance_window.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "contacts/calendar.h"
#include "contacts/fields.h"
#include "contacts/ledger.h"
#include "contacts/ledger_printout.h"
#include "contacts/program_folder.h"
#include "contacts/screens.h"
#include "gui/event_turn.h"
#include "gui/frame.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/start.h"
#include "pictures/picture_drawing.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"
#include "platform/msgbox.h"

namespace {

// The shown date: the graph's month, the list's day, the date boxes.
struct ShownDate {
  std::int32_t day = 0, month = 0, year = 0;
};

struct FinanceScreen {
  ShownDate shown;
};

FinanceScreen screen;

// The rightmost column an object or text of the window may take.
constexpr int kRightmostX = 634;

Colour rgb(int r, int g, int b) { return make_colour(r, g, b); }

std::string decimal(std::int64_t n) { return std::to_string(n); }

bool valid_date(std::int32_t day, std::int32_t month, std::int32_t year) {
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(month, year);
}

// An amount the totals can read: an optional sign and decimal digits
// within the signed 32-bit range. An empty box is no amount: a transaction
// without one is refused as one that the totals cannot read.
bool valid_amount(std::string_view amount) {
  if (amount.empty()) return false;
  std::size_t i = (amount[0] == '-' || amount[0] == '+') ? 1 : 0;
  if (i == amount.size()) return false;
  for (std::size_t k = i; k < amount.size(); ++k)
    if (amount[k] < '0' || amount[k] > '9') return false;
  std::int64_t value = 0;
  for (std::size_t k = i; k < amount.size(); ++k) {
    value = value * 10 + (amount[k] - '0');
    if (value > 2147483648LL) return false;
  }
  return amount[0] == '-' ? value <= 2147483648LL : value <= 2147483647LL;
}

// Characters that would cut the day file's line into other fields, or
// break it.
bool breaks_line(std::string_view text) {
  for (char c : text)
    if (c == '(' || c == ')' || c == ',' || static_cast<unsigned char>(c) < 32) return true;
  return false;
}

void notice(const std::string& text) {
  message_box(" ", text, "OK", "!", "");
  // The box's own redraw request would rebuild the screen and lose what the
  // user typed.
  drop_redraw_request();
}

// ---------------------------------------------------------------- building

void create(const std::string& name, const std::string& type, const std::string& value,
            const std::string& owning_window, int x1, int y1, int x2) {
  create_object(name, type, value, owning_window, "", "", x1, y1, x2, 0);
}

const std::string& title() {
  static const std::string text = "Teldrum , Οικονομικά.."_cp;
  return text;
}

void create_content_objects() {
  const ShownDate& s = screen.shown;
  create("comm1", "comment", "Συναλλαγή : "_cp, "", 30, window_height() - 130, 0);
  create("amount", "textbox", "", "", last_x2() + 10, last_y1() - 3, last_x2() + 70);
  create("comm2", "comment", "€"_cp, "", last_x2() + 10, last_y1() + 3, 0);
  create("comm3", "comment", "Πρός/Από : "_cp, "", last_x2() + 10, last_y1(), 0);
  create("person", "textbox", "", "", last_x2() + 10, last_y1() - 3, last_x2() + 97);
  create("move", "dropdown", "έξοδα,έσοδα,χρέος,δανεισμός"_cp, "", last_x2() + 10, last_y1(), last_x2() + 97);
  create("type", "dropdown", "άλλα,τροφή,καύσιμα,τεχνολογία,δώρο,άθληση,συντήρηση,βλάβη,περιοδικά"_cp, "",
         last_x2() + 15, last_y1(), last_x2() + 97);
  create("acomm0", "comment", "Ημερομηνία : "_cp, "", 30, last_y2() + 20, 0);
  create("s_d", "textbox", int_to_text(s.day), "", last_x2() + 10, last_y1() - 3, last_x2() + 70);
  create("acomm1", "comment", "/", "", last_x2() + 10, last_y1() + 3, 0);
  create("s_m", "textbox", int_to_text(s.month), "", last_x2() + 10, last_y1() - 3, last_x2() + 70);
  create("acomm2", "comment", "/", "", last_x2() + 10, last_y1() + 3, 0);
  create("s_y", "textbox", int_to_text(s.year), "", last_x2() + 10, last_y1() - 3, last_x2() + 70);
  create("acomm3", "comment", "Ετικέτα : "_cp, "", last_x2() + 10, last_y1() + 3, 0);
  create("label", "textbox", "", "", last_x2() + 10, last_y1() - 3, last_x2() + 140);
  create("comm4", "comment", "Tags : ", "", 30, last_y2() + 15, 0);
  create("tags", "textbox", "", "", last_x2() + 10, last_y1() - 3, window_width() - 90);
  // The button sits 10 pixels right of the box, or further left so that it
  // ends at x 634, inside the window's frame.
  const std::string add_tags = "Add Tags";
  const int add_tags_width = std::max(44, text_width(add_tags) + 20);
  create("add_tags", "buttonc", add_tags, "no", std::min(last_x2() + 10, kRightmostX - add_tags_width), last_y1(),
         -1);
  create("add", "buttonc", "Προσθήκη"_cp, "no", 200, window_height() - 30, -1);
  create("print", "buttonc", "Εκτύπωση"_cp, "no", last_x2() + 10, last_y1(), -1);
  create("exit", "buttonc", "Έξοδος"_cp, "no", last_x2() + 10, last_y1(), -1);
}

// Step 3: the objects on the bare frame, the graph and the day list; the
// boxes hold what `held` kept of them (a rebuild over a redraw request),
// and the focus stands where it stood.
void build_content(const HeldInput& held = {}) {
  set_textbox_auto_advance(1);
  back_to_ready_frame();
  set_comment_colour(rgb(0, 0, 0), "comment");
  create_content_objects();
  put_back_values(held);
  draw_all_objects();
  drop_redraw_request();
  const ShownDate& s = screen.shown;
  draw_month_graph(40, 51, 300, window_height() - 160, 0, s.day, s.month, s.year);
  draw_day_transactions(340, 51, 600, window_height() - 160, s.day, s.month, s.year);
  put_back_focus(held);
}

// ---------------------------------------------------------------- reactions

void print_month() {
  set_button_state("print", 0);
  const ShownDate& s = screen.shown;
  const bool begun = begin_finance_printout(s.month, s.year);
  load_month_transactions(s.month, s.year);
  const bool written = end_finance_printout() && begun;
  if (!written) {
    // A page that could not be written is never shown: the browser would
    // open an old one, or none.
    message_box(" ", "Δεν ήταν δυνατή η δημιουργία του αρχείου εκτύπωσης στο φάκελο Cache.."_cp, "OK", "!", "");
  } else if (!open_in_browser(finance_printout_path(), false)) {
    // No browser could be started: this box says where the page was made.
    show_message_box("Εκτυπώθηκε αρχείο.."_cp, "Δημιουργήθηκε συγκεντρωτικό αρχείο στο φάκελο Cache.."_cp,
                     message_box_buttons_bits("OK") | message_box_icon_bits("I"));
  }
  delay_ms(300);
  reset_objects(0);
}

// True when the transaction was stored (the content is then rebuilt).
bool add_transaction() {
  set_button_state("add", 0);
  draw_picture("greenbtn", object_x1("add") - 20, object_y1("add") + 2);
  const std::string typed_day = object_value("s_d"), typed_month = object_value("s_m"),
                    typed_year = object_value("s_y");
  const ShownDate typed{read_whole_number(typed_day), read_whole_number(typed_month),
                        read_whole_number(typed_year)};
  if (!valid_date(typed.day, typed.month, typed.year)) {
    notice("Η ημερομηνία "_cp + typed_day + "/" + typed_month + "/" + typed_year +
           " δεν υπάρχει.\nΗ συναλλαγή δεν καταχωρήθηκε."_cp);
    return false;
  }
  screen.shown = typed;
  const std::string label = object_value("label"), person = object_value("person"), tags = object_value("tags"),
                    amount = object_value("amount"), kind = object_value("move");
  const std::string refusal =
      finance_entry_refusal(label, person, tags, amount, kind, typed.day, typed.month, typed.year);
  if (!refusal.empty()) {
    notice(refusal);
    return false;
  }
  if (!append_transaction(label, person, tags, amount, kind, typed.day, typed.month, typed.year)) {
    // Its own box has told why; the typed transaction stays in the boxes.
    drop_redraw_request();
    return false;
  }
  play_sound("money.wav");
  after_transaction_added(amount, kind, typed.day, typed.month, typed.year);
  delay_ms(300);
  reset_objects(0);
  return true;
}

}  // namespace

std::string finance_entry_refusal(std::string_view label, std::string_view person, std::string_view tags,
                                  std::string_view amount, std::string_view kind, std::int32_t day,
                                  std::int32_t month, std::int32_t year) {
  if (breaks_line(label) || breaks_line(person) || breaks_line(tags) || breaks_line(amount))
    return "Η συναλλαγή δεν καταχωρήθηκε.\nΤο ποσό, το Πρός/Από, η Ετικέτα και τα Tags δεν μπορούν να "
           "περιέχουν τους χαρακτήρες ( ) , ούτε αλλαγές γραμμής ή στηλοθέτες."_cp;
  if (!valid_amount(amount))
    return "Η συναλλαγή δεν καταχωρήθηκε.\nΤο ποσό πρέπει να είναι ακέραιος αριθμός ευρώ, για παράδειγμα 12 ή "
           "-12, χωρίς υποδιαστολή."_cp;
  if (kind.size() != 1 || kind[0] < '1' || kind[0] > '4')
    return "Η συναλλαγή δεν καταχωρήθηκε.\nΔιαλέξτε το είδος της: έξοδα, έσοδα, χρέος ή δανεισμός."_cp;
  if (transaction_line(label, person, tags, amount, kind, day, month, year).size() > MAX_FIELD_LINE)
    return "Η συναλλαγή δεν καταχωρήθηκε.\nΤα κείμενά της είναι πολύ μεγάλα: όλα μαζί πρέπει να χωρούν σε "
           "1024 χαρακτήρες."_cp;
  load_day_transactions(day, month, year);
  if (transaction_count() >= MAX_DAY_TRANSACTIONS)
    return "Η συναλλαγή δεν καταχωρήθηκε.\nΗ ημέρα "_cp + int_to_text(day) + "/" + int_to_text(month) + "/" +
           int_to_text(year) + " έχει ήδη 35 συναλλαγές, όσες χωράει μια ημέρα."_cp;
  return std::string();
}

void finance_window() {
  std::uint16_t day, day_of_week, month, year;
  get_date(day, day_of_week, month, year);
  screen = FinanceScreen{};
  screen.shown = ShownDate{day, month, year};
  // What was typed, kept over a redraw of the whole frame.
  HeldInput held;
  for (;;) {
    draw_ready_frame(title(), 0, 0, window_width() - 1, window_height() - 1);
    bool frame_again = false;
    while (!frame_again) {
      build_content(held);
      held = HeldInput();
      bool content_again = false;
      while (!frame_again && !content_again) {
        gui_event_turn();
        if (redraw_requested()) {
          held = hold_input();
          frame_again = true;
          break;
        }
        if (!activated_object_name().empty()) {
          if (object_value("print") == "4") {
            print_month();
            frame_again = true;
            break;
          }
          if (object_value("add") == "4" && add_transaction()) {
            content_again = true;
            break;
          }
        }
        if (exit_requested()) {
          leave_ready_frame();
          return;
        }
      }
    }
  }
}

// ---------------------------------------------------------------- graph and list

namespace {
// The right edge of what the window's frame leaves inside, at least x2.
int content_right(int x2) {
  return std::max(x2, window_width() - 1 - std::max(0, int(window_piece_sizes().middleright_w)));
}
}  // namespace

std::int64_t scale_value(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  if (d == 0) return 0;
  return (b - a) * c / d;
}

// The day list shortens its rows as the toolkit shortens a window's title.
std::string abbreviate_text(std::string_view text, int width) { return gui_abbreviate_text(std::string(text), width); }

namespace {
// The font of the month summary when it takes two lines.
constexpr int kSummarySmallFont = 13;
}  // namespace

void draw_month_graph(int x1, int y1, int x2, int y2, int, std::int32_t, std::int32_t month, std::int32_t year) {
  const int N = days_in_month(month, year);
  const int top = y1 + 5, mid = (y1 + y2 + 10) / 2, bottom = y2 - 5;
  const Colour remembered = text_colour();
  const int h = text_height("A");
  const int summary_y = bottom + h - 3;
  const int right = std::min(content_right(x2), kRightmostX);
  set_font("arial", "greek", kSummarySmallFont, 0, 0, 0);
  const int small_h = text_height("A");
  set_font("arial", "greek", 15, 0, 0, 0);

  // The box and the summary band (room for either form of the summary)
  // start from the window colour, so a month never shows through another.
  // It ends above the objects under the box, whose frames the window
  // drew already.
  int band_bottom = std::max(summary_y + h, y2 + 2 * small_h);
  for (int i = 1; i <= object_count(); ++i) {
    const OBJECTDATA& o = object_data(i);
    if (o.KIND > KIND_LAYER && o.Y1 > y2) band_bottom = std::min(band_bottom, o.Y1 - (textbox_size() + 1) / 2 - 1);
  }
  const Colour window = gui_colour(1);
  fill_rectangle(x1, y1, x2, y2, window, window);
  fill_rectangle(x1, y2 + 1, content_right(x2), band_bottom, window, window);

  draw_rectangle(x1, y1, x2, y2, rgb(0, 0, 0));
  draw_line(x1 + 5, y1 + 5, x1 + 5, y2 - 5, rgb(255, 0, 0));
  draw_line(x1 + 5, mid, x2 - 5, mid, rgb(255, 0, 0));
  if (N < 1) {
    set_text_colour(remembered);
    return;
  }
  const int step = (x2 - x1 - 10) / N;
  auto X = [&](int d) { return x1 + 5 + d * step; };

  set_font("arial", "greek", 120, 0, 0, 0);
  const int centre = x1 + (x2 - x1 - 10) / 2;
  set_text_colour(rgb(158, 226, 175));
  draw_text_at(centre - text_width("+") / 2, y1 + (mid - top) / 2 - text_height("+") / 2, "+");
  set_text_colour(rgb(200, 90, 94));
  draw_text_at(centre - text_width("-") / 2, mid + (bottom - mid) / 2 - text_height("-") / 2, "-");
  set_font("arial", "greek", 15, 0, 0, 0);
  set_text_colour(remembered);

  set_text_colour(rgb(0, 0, 0));
  int numbered = 0;
  for (int d = 1; d <= N; ++d) {
    draw_line(X(d), mid - 1, X(d), mid + 2, rgb(0, 0, 0));
    if (d - numbered >= 5) {
      draw_text_at(X(d), mid, int_to_text(d));
      numbered = d;
    }
  }

  load_month_transactions(month, year);
  std::int64_t M = 0;
  for (int k = 1; k <= 4; ++k) M = std::max(M, kind_maximum(k));
  if (M == 0) M = 1;

  set_text_colour(rgb(0, 200, 0));
  draw_text_at(x1 + 5, top, decimal(M) + " €"_cp);
  set_text_colour(rgb(200, 0, 0));
  draw_text_at(x1 + 5, bottom - h, "-" + decimal(M) + " €"_cp);

  const std::int64_t t1 = month_kind_total(1), t2 = month_kind_total(2), t3 = month_kind_total(3),
                     t4 = month_kind_total(4);
  const std::int64_t in = t2 + t4, out = t1 + t3;
  set_text_colour(in == out ? rgb(0, 0, 255) : in < out ? rgb(200, 0, 0) : rgb(0, 200, 0));
  const std::string totals = "Σύνολο μήνα έσοδα:"_cp + decimal(t2) + "€ έξοδα:"_cp + decimal(t1) + "€ χρέος:"_cp +
                             decimal(t3) + "€ δανεισμός:"_cp + decimal(t4) + "€"_cp;
  const std::string balance = "->  Συνολικά:"_cp + decimal(in - out) + "€ για αυτό τον μήνα"_cp;
  // The Part's line just under the box when it fits the window there;
  // otherwise the same words in a smaller font on two lines, the kind
  // totals and then the balance, in the band between the box and the
  // fields below it. The second line starts on the last row of the first
  // one's cell, which only the first line's descenders ink and the second
  // line's words leave blank, so that its own descenders end inside the
  // band, above the fields' frames.
  if (text_width(totals + "  " + balance) <= right - x1 + 1) {
    draw_text_at(x1, summary_y, totals + "  " + balance);
  } else {
    set_font("arial", "greek", kSummarySmallFont, 0, 0, 0);
    draw_text_at(x1, y2 + 1, totals);
    draw_text_at(x1, y2 + small_h, balance);
    set_font("arial", "greek", 15, 0, 0, 0);
  }

  auto down = [&](std::int64_t v) { return static_cast<int>(scale_value(mid, bottom, v, M)); };
  auto up = [&](std::int64_t v) { return static_cast<int>(scale_value(top, mid, v, M)); };
  const Colour red = rgb(200, 0, 0), green = rgb(0, 200, 0);
  for (int d = 1; d <= N; ++d) {
    const std::int64_t e = per_day_total(d, 1), i = per_day_total(d, 2);
    if (e > 0) draw_line(X(d), mid + 1, X(d), mid + down(e), red);
    if (d > 1) draw_line(X(d - 1), mid + 1 + down(per_day_total(d - 1, 1)), X(d), mid + 1 + down(e), red);
    if (i > 0) draw_line(X(d), mid - 1, X(d), mid - up(i), green);
    if (d > 1) draw_line(X(d - 1), mid - 1 - up(per_day_total(d - 1, 2)), X(d), mid - 1 - up(i), green);
  }
  set_text_colour(remembered);
}

void draw_day_transactions(int x1, int y1, int x2, int y2, std::int32_t day, std::int32_t month,
                           std::int32_t year) {
  const int h = text_height("A");
  const Colour remembered = text_colour();
  // The list's area starts from the window colour too: its lines may run
  // a little past the box, and another day's must not show there.
  const Colour window = gui_colour(1);
  fill_rectangle(x1, y1 - h - 2, content_right(x2), y2, window, window);
  load_day_transactions(day, month, year);
  const int count = transaction_count();
  // The list keeps inside its box: the day's rows and its two total lines
  // as far as they fit, each wholly above the box's bottom edge; where rows
  // are left out, the last row that fits before the totals reads "..".
  const int fitting = std::max(0, (y2 - 1 - y1) / std::max(1, h));
  const int shown = count + 2 <= fitting ? count : std::max(0, fitting - 3);
  const bool cut = shown < count;
  const int rows = shown + (cut ? 1 : 0);
  if (count > 0) {
    const Colour band = gui_colour(1);
    fill_rectangle(x1, y1 - h - 2, x2 - 2, y1 + h + 2, band, band);
    set_text_colour(rgb(0, 0, 0));
    draw_text_at(x1, y1 - h - 2,
                 "Χρηματικές κινήσεις για "_cp + int_to_text(day) + "/" + int_to_text(month) + "/" +
                     int_to_text(year));
    fill_rectangle(x1, y1, x2, y2, rgb(0, 0, 0), gui_colour(1));
    Colour row_colour = rgb(255, 23, 123);
    for (int i = 1; i <= shown; ++i) {
      const TRANSACTION& r = transaction_record(i);
      std::string word;
      if (r.kind == "1") word = "έξοδα προς"_cp, row_colour = rgb(255, 0, 0);
      else if (r.kind == "2") word = "έσοδα από"_cp, row_colour = rgb(0, 255, 0);
      else if (r.kind == "3") word = "δανεισμός προς"_cp, row_colour = rgb(128, 0, 255);
      else if (r.kind == "4") word = "χρέος από"_cp, row_colour = rgb(128, 0, 255);
      if (text_colour() != row_colour) set_text_colour(row_colour);
      draw_text_at(x1 + 5, y1 + (i - 1) * h,
                   abbreviate_text(r.amount + " € "_cp + word + " " + r.person + " - " + r.label, x2 - x1 - 22));
    }
    if (cut) draw_text_at(x1 + 5, y1 + shown * h, "..");
  }
  const std::int64_t t1 = day_kind_total(1), t2 = day_kind_total(2), t3 = day_kind_total(3),
                     t4 = day_kind_total(4);
  const std::int64_t b = t2 + t4 - t1 - t3;
  set_text_colour(b > 0 ? rgb(0, 255, 0) : b == 0 ? rgb(0, 0, 255) : rgb(255, 0, 0));
  draw_text_at(x1 + 5, y1 + rows * h,
               abbreviate_text("Σημερινό σύνολο.. ("_cp + decimal(b) + "€ )"_cp, x2 - x1 - 18));
  draw_text_at(x1 + 5, y1 + (rows + 1) * h,
               abbreviate_text("έξοδα : "_cp + decimal(t1) + " €  έσοδα :"_cp + decimal(t2) +
                                   " €  δανεισμός :"_cp + decimal(t3) + " €  χρέος : "_cp + decimal(t4) + " € "_cp,
                               x2 - x1 - 28));
  set_text_colour(remembered);
}
