#include "contacts/ledger.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "contacts/calendar.h"
#include "contacts/current_user.h"
#include "contacts/fields.h"
#include "contacts/ledger_printout.h"
#include "contacts/program_folder.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"
#include "platform/msgbox.h"

namespace {

constexpr int kKinds = 4;
constexpr int kMonthDays = 31;

struct Ledger {
  std::array<TRANSACTION, MAX_DAY_TRANSACTIONS + 1> table{};  // slot 0 unused
  int count = 0;
  std::array<std::int64_t, kKinds + 1> day_totals{};
  std::array<std::int64_t, kKinds + 1> month_totals{};
  std::array<std::array<std::int64_t, kKinds + 1>, kMonthDays + 1> per_day{};
  std::array<std::int64_t, kKinds + 1> maxima{};
  std::int32_t month = 0;
  std::int32_t year = 0;
};

Ledger ledger;
const TRANSACTION kEmptyRecord{};

// 1..4 for the kind texts "1".."4" exactly, 0 for anything else.
int kind_number(const std::string& kind) {
  if (kind.size() == 1 && kind[0] >= '1' && kind[0] <= '4') return kind[0] - '0';
  return 0;
}

bool valid_kind(int kind) { return kind >= 1 && kind <= kKinds; }

}  // namespace

void init_finance_unit() { ledger = Ledger{}; }

void final_finance_unit() { ledger = Ledger{}; }

std::string finance_day_file(std::int32_t day, std::int32_t month, std::int32_t year) {
  return program_folder() + "User\\" + current_user() + "\\Financial\\finance_" + int_to_text(day) + "_" +
         int_to_text(month) + "_" + int_to_text(year) + ".dat";
}

std::string transaction_kind_name(int kind) {
  switch (kind) {
    case 1: return "έξοδα"_cp;
    case 2: return "έσοδα"_cp;
    case 3: return "χρέος"_cp;
    case 4: return "δανεισμός"_cp;
    default: return std::string();
  }
}

std::string transaction_line(std::string_view label, std::string_view person, std::string_view tags,
                             std::string_view amount, std::string_view kind, std::int32_t day,
                             std::int32_t month, std::int32_t year) {
  std::string line = "transact(";
  line.append(label).append(",,");
  line.append(person).append(",");
  line.append(tags).append(",");
  line.append(amount).append(",");
  line.append(kind).append(",");
  line += int_to_text(day) + "," + int_to_text(month) + "," + int_to_text(year) + ")";
  return line;
}

// A day file takes a line per transaction of the day (the window shows 35
// of them); four megabytes hold tens of thousands. A longer day, or a line
// longer than the file module's bound, is read up to there. A longer day is
// not written anew (the appending refuses it as a day it cannot read); a
// day of long lines is appended to whole.
constexpr TextBounds kDayFileBounds{TEXT_LINE_BYTES, std::int64_t(4) << 20};

bool append_transaction(std::string_view label, std::string_view person, std::string_view tags,
                        std::string_view amount, std::string_view kind, std::int32_t day, std::int32_t month,
                        std::int32_t year) {
  const std::string path = finance_day_file(day, month, year);
  // The day file comes first, so even a refused date leaves it behind. It
  // is made only where nothing stands at its name: a day file that cannot
  // be read holds the user's transactions and is never made anew.
  if (!file_name_taken(path)) create_new_empty_file(path);
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(month, year)) return false;
  // The day is written anew through a temporary file, so a write that fails
  // half way (a full disk) leaves the old day whole. A last line that lost
  // its line end is ended first: the new line never joins it.
  std::string text;
  bool written = file_read_all(path, text, kDayFileBounds.file_bytes);
  if (written) {
    if (!text.empty() && text.back() == '\r') text += '\n';
    else if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += transaction_line(label, person, tags, amount, kind, day, month, year);
    text += "\r\n";
    written = write_file_atomically(path, text);
  }
  if (!written) {
    show_message_box("Αποτυχία εγγραφής"_cp, "Δεν ήταν δυνατή η εγγραφή.."_cp,
                     message_box_buttons_bits("OK") | message_box_icon_bits("!"));
    return false;
  }
  return true;
}

void after_transaction_added(std::string_view, std::string_view, std::int32_t, std::int32_t, std::int32_t) {}

void load_day_transactions(std::int32_t day, std::int32_t month, std::int32_t year) {
  Ledger& s = ledger;
  s.count = 0;
  s.day_totals.fill(0);
  FileHandle file = file_open_read(finance_day_file(day, month, year), kDayFileBounds);
  if (!file) return;
  std::string line;
  while (s.count < MAX_DAY_TRANSACTIONS && file_read_line(file, line)) {
    split_fields(line);
    const std::string keyword = field_text(1);
    const bool current_form = same_text(keyword, "transact");
    if (!current_form && !same_text(keyword, "transaction")) continue;
    TRANSACTION& r = s.table[++s.count];
    // The older form has no reserved field: its fields sit one place earlier
    // and the slot's reserved text stays as it was.
    const int shift = current_form ? 0 : -1;
    r.label = field_text(2);
    if (current_form) r.reserved = field_text(3);
    r.person = field_text(4 + shift);
    r.tags = field_text(5 + shift);
    r.amount = field_text(6 + shift);
    r.kind = field_text(7 + shift);
    r.day = field_value(8 + shift);
    r.month = field_value(9 + shift);
    r.year = field_value(10 + shift);
    const int kind = kind_number(r.kind);
    if (kind != 0) s.day_totals[kind] += read_whole_number(r.amount);
    if (finance_printout_open()) write_finance_printout_row(r);
  }
  file_close(file);
}

void load_month_transactions(std::int32_t month, std::int32_t year) {
  Ledger& s = ledger;
  s.month = month;
  s.year = year;
  s.month_totals.fill(0);
  s.maxima.fill(0);
  for (auto& d : s.per_day) d.fill(0);
  const int days = std::clamp<std::int32_t>(days_in_month(month, year), 0, kMonthDays);
  for (int d = 1; d <= days; ++d) {
    if (file_exists(finance_day_file(d, month, year))) {
      load_day_transactions(d, month, year);
      for (int k = 1; k <= kKinds; ++k) {
        s.per_day[d][k] = s.day_totals[k];
        s.month_totals[k] += s.day_totals[k];
      }
    }
    for (int k = 1; k <= kKinds; ++k) s.maxima[k] = std::max(s.maxima[k], s.per_day[d][k]);
  }
}

std::string real_to_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

int transaction_count() { return ledger.count; }

const TRANSACTION& transaction_record(int slot) {
  if (slot < 1 || slot > MAX_DAY_TRANSACTIONS) return kEmptyRecord;
  return ledger.table[slot];
}

std::int64_t day_kind_total(int kind) { return valid_kind(kind) ? ledger.day_totals[kind] : 0; }
std::int64_t month_kind_total(int kind) { return valid_kind(kind) ? ledger.month_totals[kind] : 0; }

std::int64_t per_day_total(int day, int kind) {
  if (day < 1 || day > kMonthDays || !valid_kind(kind)) return 0;
  return ledger.per_day[day][kind];
}

std::int64_t kind_maximum(int kind) { return valid_kind(kind) ? ledger.maxima[kind] : 0; }
std::int32_t loaded_month() { return ledger.month; }
std::int32_t loaded_year() { return ledger.year; }
