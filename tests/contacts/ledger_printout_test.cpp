// The month printout: the page line for line against its golden file,
// escaping, the empty month, the missing Cache folder and the open flag.
#include <iterator>

#include "ledger_fixture.h"

namespace ledger_test {
namespace {

using Printout = LedgerFixture;

// The golden files are kept readable (UTF-8, LF); the page is code page
// 1253 with CR LF.
std::string golden(const std::string& name) {
  std::string text = read_bytes(fs::path(TELDRUM_SOURCE_DIR) / "tests" / "contacts" / "golden" / name);
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return cp(crlf);
}

std::string page_bytes(const fs::path& root) { return read_bytes(root / "Cache" / "finance_printout.html"); }

void print_month(int month, int year) {
  ASSERT_TRUE(begin_finance_printout(month, year));
  EXPECT_TRUE(finance_printout_open());
  load_month_transactions(month, year);
  EXPECT_TRUE(end_finance_printout());
  EXPECT_FALSE(finance_printout_open());
}

TEST_F(Printout, MonthOfThreeTransactionsMatchesTheGoldenPage) {
  write_day(3, 5, 2009, {"transact(Σούπερ μάρκετ,,Μαρία,σπίτι,42,1,3,5,2009)",
                         "transaction(Μισθός,Εταιρεία,,15,2,3,5,2009)"});
  write_day(20, 5, 2009, {"transact(Δάνειο,,Γιώργος,,300,4,20,5,2009)"});
  write_day(1, 6, 2009, {"transact(next month,,x,,1,1,1,6,2009)"});
  print_month(5, 2009);
  const std::string page = page_bytes(root);
  EXPECT_EQ(page, golden("finance_printout_5_2009.html"));
  // The Part's own example row: amount 15, kind "2".
  EXPECT_NE(page.find(cp("<td>15 &euro;</td><td> έσοδα</td></tr>\r\n")), std::string::npos);
  EXPECT_EQ(finance_printout_path(), program_folder() + "Cache\\finance_printout.html");
}

TEST_F(Printout, EveryTextIsEscaped) {
  write_day(9, 1, 2010, {"transact(<script>x</script> & co,,Tom \"T\" O'Neil,<b>,5 & 6,9,9,1,2010)",
                         "transact(A&amp;B,,>,,<6>,2,9,1,2010)"});
  print_month(1, 2010);
  const std::string page = page_bytes(root);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  const std::string rows =
      "<tr><td>9/1/2010</td>\r\n"
      "<td>&lt;script&gt;x&lt;/script&gt; &amp; co</td><td>Tom &quot;T&quot; O&#39;Neil</td>\r\n"
      "<td>5 &amp; 6 &euro;</td><td> </td></tr>\r\n"  // an unknown kind: an empty cell
      "<tr><td>9/1/2010</td>\r\n"
      "<td>A&amp;amp;B</td><td>&gt;</td>\r\n" +
      cp("<td>&lt;6&gt; &euro;</td><td> έσοδα</td></tr>\r\n");
  EXPECT_NE(page.find(rows + "</table></body></html>\r\n"), std::string::npos) << utf8(page);
}

TEST_F(Printout, EmptyMonthHasTheHeadAndTheClosingLineOnly) {
  print_month(2, 2011);
  const std::string page = page_bytes(root);
  std::string golden_page = golden("finance_printout_5_2009.html");
  const std::string head = golden_page.substr(0, golden_page.find("<tr><td>3/5"));
  std::string expected = head + "</table></body></html>\r\n";
  for (std::string::size_type p; (p = expected.find("5/2009")) != std::string::npos;)
    expected.replace(p, 6, "2/2011");
  EXPECT_EQ(page, expected);
}

TEST_F(Printout, RewrittenFromTheStartEachTime) {
  write_day(3, 5, 2009, {"transact(a,,b,,1,1,3,5,2009)"});
  print_month(5, 2009);
  const std::string first = page_bytes(root);
  print_month(5, 2009);
  EXPECT_EQ(page_bytes(root), first);
}

// A link at the page's name, to a file outside the program folder or to
// one that does not exist yet: the page takes the link's place, and the
// link's target is neither written nor made.
TEST_F(Printout, ALinkAtThePagesNameIsReplacedNeverFollowed) {
  char tmpl[] = "/tmp/teldrum_outside_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path outside = tmpl;
  write_day(3, 5, 2009, {"transact(Ψωμί,,Φούρνος,,3,1,3,5,2009)"});
  const fs::path page = root / "Cache" / "finance_printout.html";
  for (bool target_exists : {true, false}) {
    SCOPED_TRACE(target_exists ? "link to a file outside" : "link to no file yet");
    const fs::path target = outside / (target_exists ? "precious.txt" : "new.txt");
    if (target_exists) write_bytes(target, "precious\r\n");
    fs::remove(page);
    fs::create_symlink(target, page);
    print_month(5, 2009);
    EXPECT_FALSE(fs::is_symlink(page));
    EXPECT_TRUE(fs::is_regular_file(page));
    EXPECT_NE(page_bytes(root).find(cp("<td>Ψωμί</td><td>Φούρνος</td>\r\n")), std::string::npos);
    EXPECT_EQ(page_bytes(root).substr(page_bytes(root).size() - 24), "</table></body></html>\r\n");
    if (target_exists) EXPECT_EQ(read_bytes(target), "precious\r\n");
    else EXPECT_FALSE(fs::exists(target));
  }
  // Nothing but the page in "Cache", nothing new outside.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Cache"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
  fs::remove_all(outside);
}

// A page that cannot be written (a folder stands at its name) is reported,
// and nothing is left behind.
TEST_F(Printout, APageThatCannotBeWrittenIsReported) {
  fs::create_directories(root / "Cache" / "finance_printout.html");
  const bool begun = begin_finance_printout(5, 2009);
  load_month_transactions(5, 2009);
  EXPECT_FALSE(end_finance_printout() && begun);
  EXPECT_FALSE(finance_printout_open());
  EXPECT_TRUE(fs::is_directory(root / "Cache" / "finance_printout.html"));
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "Cache"), fs::directory_iterator()), 1);
}

TEST_F(Printout, MissingCacheFolderOpensNoPrintout) {
  fs::remove_all(root / "Cache");
  write_day(3, 5, 2009, {"transact(a,,b,,1,1,3,5,2009)"});
  EXPECT_FALSE(begin_finance_printout(5, 2009));
  EXPECT_FALSE(finance_printout_open());
  load_month_transactions(5, 2009);
  EXPECT_EQ(month_kind_total(1), 1);
  EXPECT_FALSE(end_finance_printout());
  EXPECT_FALSE(fs::exists(root / "Cache"));
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Printout, EndWithoutBeginChangesNothing) {
  write_bytes(root / "Cache" / "finance_printout.html", "keep");
  EXPECT_FALSE(end_finance_printout());
  EXPECT_FALSE(finance_printout_open());
  EXPECT_EQ(page_bytes(root), "keep");
  // Rows are written only while a printout is open.
  write_day(3, 5, 2009, {"transact(a,,b,,1,1,3,5,2009)"});
  load_day_transactions(3, 5, 2009);
  EXPECT_EQ(page_bytes(root), "keep");
}

TEST_F(Printout, ThirtyFiveRowsOfADayAtMost) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) lines.push_back("transact(r" + std::to_string(i) + ",,p,,1,1,2,3,2012)");
  write_day(2, 3, 2012, lines);
  print_month(3, 2012);
  const std::string page = page_bytes(root);
  int rows = 0;
  for (std::string::size_type p = 0; (p = page.find("<tr><td>2/3/2012</td>", p)) != std::string::npos; ++p) ++rows;
  EXPECT_EQ(rows, 35);
  EXPECT_NE(page.find("<td>r35</td>"), std::string::npos);
  EXPECT_EQ(page.find("<td>r36</td>"), std::string::npos);
}

TEST_F(Printout, HtmlEscape) {
  EXPECT_EQ(html_escape("&<>\"'"), "&amp;&lt;&gt;&quot;&#39;");
  EXPECT_EQ(html_escape(cp("Καλά € ;")), cp("Καλά € ;"));
  EXPECT_EQ(html_escape(""), "");
}

}  // namespace
}  // namespace ledger_test
