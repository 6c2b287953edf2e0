// The money ledger: one text file per day in the current user's "Financial"
// folder, one transaction per line, and the loaded state that the finance
// window, its graph, its day list and the month printout read.
//
// A day file holds CR LF lines of code page 1253 text:
//   transact(label,,person,tags,amount,kind,day,month,year)
// and the older form, still read:
//   transaction(label,person,tags,amount,kind,day,month,year)
// Lines are cut with the field splitter at its default separators; the
// keyword is compared without regard to ASCII case and other lines are
// skipped.
//
// Kinds: "1" expenses, "2" income, "3" debt, "4" lending. Balances count
// kinds 2 and 4 as money in and kinds 1 and 3 as money out. Totals are kept
// in 64 bits, so a month of large amounts does not wrap.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// One transaction.
struct TRANSACTION {
  std::int32_t day = 0;
  std::int32_t month = 0;
  std::int32_t year = 0;
  std::string amount;    // as typed; a whole number of euros where sums are made
  std::string kind;      // "1".."4"
  std::string tags;
  std::string label;
  std::string person;    // to or from whom
  std::string reserved;  // written empty; older lines leave it as it was
  bool flag = false;     // not used
};

constexpr int MAX_DAY_TRANSACTIONS = 35;

// Module start and end: the table's texts empty / released.
void init_finance_unit();
void final_finance_unit();

// program folder + "User\<user>\Financial\finance_<d>_<m>_<y>.dat", the
// numbers in decimal without leading zeros.
std::string finance_day_file(std::int32_t day, std::int32_t month, std::int32_t year);
// "έξοδα", "έσοδα", "χρέος", "δανεισμός" for 1..4; '' for any other number.
std::string transaction_kind_name(int kind);

// The line that append_transaction writes (without its CR LF).
std::string transaction_line(std::string_view label, std::string_view person, std::string_view tags,
                             std::string_view amount, std::string_view kind, std::int32_t day,
                             std::int32_t month, std::int32_t year);
// Adds one "transact" line at the end of the day's file; true when written.
// The day file is created empty first when missing, before the date is
// checked; a date outside 1..12 / 1..days of the month answers false
// without a message. The day's lines and the new one are written through a
// temporary file renamed over the day file, a last line without its line
// end getting CR LF first, so a failed write leaves the day as it was and a
// cut line never swallows the new one. A day file that cannot be read or
// written, or one larger than 4 MiB, gives the "Αποτυχία εγγραφής" box and
// false. The texts are written as given.
bool append_transaction(std::string_view label, std::string_view person, std::string_view tags,
                        std::string_view amount, std::string_view kind, std::int32_t day, std::int32_t month,
                        std::int32_t year);
// Called after a successful append; does nothing.
void after_transaction_added(std::string_view amount, std::string_view kind, std::int32_t day,
                             std::int32_t month, std::int32_t year);

// Reads the day's file (at most 35 records) into the table and the day kind
// totals; a missing file is an empty day. Lines end in CR LF, LF or CR; a
// line past 64 KiB, or the file past 4 MiB, ends the reading there. Each record is also written to the
// month printout while one is open.
void load_day_transactions(std::int32_t day, std::int32_t month, std::int32_t year);
// Reads every day file of the month into the per-day totals, the month
// totals and the per-kind maxima.
void load_month_transactions(std::int32_t month, std::int32_t year);

// The floating-point number in the default "%g" form.
std::string real_to_text(double value);

// ---------------------------------------------------------------- loaded state
// Records of the day read last: 0..35, slots 1..count.
int transaction_count();
// Slot 1..35; an empty record for any other number.
const TRANSACTION& transaction_record(int slot);
// Kind 1..4 (0 for any other kind number).
std::int64_t day_kind_total(int kind);
std::int64_t month_kind_total(int kind);
// Day 1..31 of the loaded month (0 outside).
std::int64_t per_day_total(int day, int kind);
// The largest per-day total of the kind in the loaded month, at least 0.
std::int64_t kind_maximum(int kind);
std::int32_t loaded_month();
std::int32_t loaded_year();
