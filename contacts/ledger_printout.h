// The month printout of the ledger: one HTML page, "Cache\finance_printout.html"
// in the program folder, code page 1253 declared in its head, CR LF lines.
//
// A printout is made in three calls: begin_finance_printout writes the head,
// load_month_transactions (ledger.h) writes one row per record it reads
// while the printout is open, end_finance_printout writes the closing line.
// Every text taken from the ledger is written HTML-escaped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct TRANSACTION;

// program folder + "Cache\finance_printout.html".
std::string finance_printout_path();

// Creates the page and writes its head; true when the page is open. When
// the file cannot be created nothing is written and no printout is open.
bool begin_finance_printout(std::int32_t month, std::int32_t year);
// Writes the closing line and closes the page when one is open; in every
// case no printout is open afterwards. True when a page was open and every
// line of it was written.
bool end_finance_printout();
bool finance_printout_open();
// The three row lines of one record, while a printout is open.
void write_finance_printout_row(const TRANSACTION& record);

// & < > " ' as HTML entities; every other byte as it is.
std::string html_escape(std::string_view text);
