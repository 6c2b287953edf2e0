#include "contacts/ledger_printout.h"

#include "contacts/fields.h"
#include "contacts/ledger.h"
#include "contacts/program_folder.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

// The page is gathered here between begin and end and written whole at the
// end, through a temporary file renamed over the page's name: whatever
// stands at that name (an old page, a link) is replaced, never written
// through, and a failed write leaves the old page.
struct Printout {
  bool open = false;
  std::string page;
};

Printout printout;

void write_line(std::string_view text) {
  printout.page.append(text);
  printout.page += "\r\n";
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
  printout = Printout{};
  // The page can be made only in an existing "Cache" folder.
  if (!file_is_folder(program_folder() + "Cache")) return false;
  printout.open = true;
  const std::string m = int_to_text(month), y = int_to_text(year);
  write_line("<html><head><title>Εκτύπωση Συγκεντρωτικής κατάστασης "_cp + m + "/" + y + " </title>");
  write_line("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1253\"></head><body>");
  write_line("<h2>Εκτύπωση Συγκεντρωτικής κατάστασης "_cp + m + "/" + y + "</h2> <br><br>");
  write_line(
      "<table><tr><td>Ημ/νια</td><td>Εττικέτα</td><td>Πρός</td><td>Ποσό</td><td>Τύπος</td></tr>"_cp);
  return true;
}

bool end_finance_printout() {
  if (!printout.open) return false;
  write_line("</table></body></html>");
  const bool written = write_file_atomically(finance_printout_path(), printout.page, LinkAtName::replace);
  printout = Printout{};
  return written;
}

bool finance_printout_open() { return printout.open; }

void write_finance_printout_row(const TRANSACTION& r) {
  if (!printout.open) return;
  write_line("<tr><td>" + int_to_text(r.day) + "/" + int_to_text(r.month) + "/" + int_to_text(r.year) + "</td>");
  write_line("<td>" + html_escape(r.label) + "</td><td>" + html_escape(r.person) + "</td>");
  write_line("<td>" + html_escape(r.amount) + " &euro;</td><td> " +
             html_escape(transaction_kind_name(read_whole_number(r.kind))) + "</td></tr>");
}
