#include "contacts/ledger_printout.h"

#include "contacts/fields.h"
#include "contacts/ledger.h"
#include "contacts/program_folder.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

struct Printout {
  FileHandle file = nullptr;  // open between begin and end
  bool failed = false;        // a line could not be written
};

Printout printout;

void write_line(std::string_view text) {
  if (!file_write_line(printout.file, text)) printout.failed = true;
}

}  // namespace

std::string finance_printout_path() { return program_folder() + "Cache\\finance_printout.html"; }

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

bool begin_finance_printout(std::int32_t month, std::int32_t year) {
  if (printout.file) file_close(printout.file);
  printout = Printout{};
  printout.file = file_open_write(finance_printout_path());
  if (!printout.file) return false;
  const std::string m = int_to_text(month), y = int_to_text(year);
  write_line("<html><head><title>Εκτύπωση Συγκεντρωτικής κατάστασης "_cp + m + "/" + y + " </title>");
  write_line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1253\"></head><body>");
  write_line("<h2>Εκτύπωση Συγκεντρωτικής κατάστασης "_cp + m + "/" + y + "</h2> <br><br>");
  write_line(
      "<table><tr><td>Ημ/νια</td><td>Εττικέτα</td><td>Πρός</td><td>Ποσό</td><td>Τύπος</td></tr>"_cp);
  return true;
}

bool end_finance_printout() {
  if (!printout.file) return false;
  write_line("</table></body></html>");
  const bool closed = file_close(printout.file);
  const bool whole = closed && !printout.failed;
  printout = Printout{};
  return whole;
}

bool finance_printout_open() { return printout.file != nullptr; }

void write_finance_printout_row(const TRANSACTION& r) {
  if (!printout.file) return;
  write_line("<tr><td>" + int_to_text(r.day) + "/" + int_to_text(r.month) + "/" + int_to_text(r.year) + "</td>");
  write_line("<td>" + html_escape(r.label) + "</td><td>" + html_escape(r.person) + "</td>");
  write_line("<td>" + html_escape(r.amount) + " &euro;</td><td> " +
             html_escape(transaction_kind_name(read_whole_number(r.kind))) + "</td></tr>");
}
