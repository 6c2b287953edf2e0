// The month printout of the ledger: one HTML page, "Cache\finance_printout.html"
// in the program folder, code page 1253 declared in its head, CR LF lines.
//
// A printout is made in three calls: begin_finance_printout starts the page
// with its head, load_month_transactions (ledger.h) adds one row per record
// it reads while the printout is open, end_finance_printout adds the
// closing line and writes the page. The page is written whole through a
// temporary file renamed over its name, so a link standing at that name is
// replaced, never followed, and a failed write leaves the old page.
// Every text taken from the ledger is written HTML-escaped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct TRANSACTION;

// program folder + "Cache\finance_printout.html".
std::string finance_printout_path();

// Starts the page with its head; true when the page is open. Without a
// "Cache" folder nothing is started and no printout is open.
bool begin_finance_printout(std::int32_t month, std::int32_t year);
// Adds the closing line and writes the page when one is open; in every
// case no printout is open afterwards. True when a page was open and the
// whole page was written.
bool end_finance_printout();
bool finance_printout_open();
// The three row lines of one record, while a printout is open.
void write_finance_printout_row(const TRANSACTION& record);

// & < > " ' as HTML entities; every other byte as it is.
std::string html_escape(std::string_view text);
