// The finance window: the ledger of the current user with its month graph
// and day list, the fields of a new transaction, and the month printout.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Runs the screen until it is left.
void finance_window();

// The month graph in the box (x1, y1)-(x2, y2): daily expenses below the
// centre line, daily income above it, and the month's summary line under
// the box; a summary that would run past the window's frame is drawn in a
// smaller font on two lines just under the box, the kind totals and then
// the balance. The fifth argument and the day are not used.
void draw_month_graph(int x1, int y1, int x2, int y2, int unused, std::int32_t day, std::int32_t month,
                      std::int32_t year);
// The list of the day's transactions in the box (x1, y1)-(x2, y2), with the
// day's balance and totals below the rows.
void draw_day_transactions(int x1, int y1, int x2, int y2, std::int32_t day, std::int32_t month,
                           std::int32_t year);
// The text unchanged when it fits the width in the current font; otherwise
// its first length - n - 2 characters and "..", where n is the excess width
// in widths of "A", less as many more characters as it takes for that to
// fit the width (".." alone when that leaves one character or none).
std::string abbreviate_text(std::string_view text, int width);
// (b - a) x c div d, in 64 bits; 0 when d is 0.
std::int64_t scale_value(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);

// What an add would refuse before anything is written: '' when the typed
// transaction may be stored, otherwise the notice that says why. The kind
// is the "move" list's VALUE ("0" after a list closed without a choice);
// the date is the one typed, and its day must have room for one more
// transaction.
std::string finance_entry_refusal(std::string_view label, std::string_view person, std::string_view tags,
                                  std::string_view amount, std::string_view kind, std::int32_t day,
                                  std::int32_t month, std::int32_t year);
