// The picture table and the picture memory: sorted insert, lookups, the full
// table, delete, reset, the selection, the settings and the two logs.
#include <cstdint>
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"

namespace {

// Checks the sorted picture table and the shared picture memory through the library's public
// calls, by inserting, loading, deleting and selecting pictures and then reading back slot names,
// lookups, settings and memory cells. table_names reads slots 1 to picture_count in order, so a
// test can compare the whole table in one expectation. stats_block rebuilds the exact text of one
// statistics block, so the statistics log is compared byte for byte. Tests that loop over cases
// call fresh_picture_system before each case, so slot numbers start again at 1. Call order matters
// in several tests, because the lookup cache outlives delete, reset and init, and a lookup that
// hits a stale cache entry writes a statistics block.
std::vector<std::string> table_names() {
  std::vector<std::string> names;
  for (int k = 1; k <= picture_count(); ++k) names.push_back(picture_slot(k).name);
  return names;
}

// Every statistics block ends with this line, CR LF included, as the literal block in
// StatisticsBlockLineForLine also shows.
const std::string kBlockEnd = "SESSION END---------------------------------\r\n";

// Builds a block in the order the log holds it: header, loaded count, reason, search mode, the
// slot list, an extra CR LF, then the end line. Each slot entry is "k=NAME " with a trailing
// space. An empty slots string leaves the blank line that follows "BINARY SEARCH WAS ON" in the
// literal block for an empty table.
std::string stats_block(int count, const std::string& reason, bool binary, const std::string& slots) {
  return "RUX SESSION START 0.751------------------\r\nRUX loaded : " + std::to_string(count) +
         "\r\nReason of output : " + reason + "\r\nBINARY SEARCH WAS " + (binary ? "ON" : "OFF") + "\r\n" + slots +
         "\r\n" + kBlockEnd;
}

// Adds no members; the tests run with PictureTest's setup under their own suite name.
class TableTest : public PictureTest {};

// One insert scenario: the names in insertion order, the slot names expected afterwards (ASCII
// letters upper-cased), and lookups paired with the 1-based slot they must return, or 0.
struct InsertCase {
  const char* title;
  std::vector<std::string> inserted;
  std::vector<std::string> expected_order;
  std::vector<std::pair<std::string, int>> lookups;  // name -> slot (0: not found)
};

TEST_F(TableTest, InsertSortsByBytesAndLooksUpIgnoringAsciiCase) {
  // Greek capitals of code page 1253 sort after ASCII; Greek small letters
  // keep their case and sort after the capitals.
  const std::string alpha_cap = "\xC1\xCB\xD6\xC1";   // ΑΛΦΑ
  const std::string alpha_small = "\xE1\xEB\xF6\xE1"; // αλφα
  // Slots sort by raw bytes after ASCII upper-casing. For example "b", "a", "c" become A, B, C, so
  // "b" and "B" are both found at slot 2 and "d" gives 0. A shorter prefix sorts before its
  // extensions, and the Greek bytes sort after every ASCII name.
  const std::vector<InsertCase> cases = {
      {"b a c", {"b", "a", "c"}, {"A", "B", "C"}, {{"b", 2}, {"B", 2}, {"a", 1}, {"C", 3}, {"d", 0}}},
      {"mixed case", {"Logo", "LOGO_INV", "frame"}, {"FRAME", "LOGO", "LOGO_INV"}, {{"logo", 2}, {"Logo_Inv", 3}}},
      {"prefix first", {"ab", "a", "abc"}, {"A", "AB", "ABC"}, {{"AB", 2}, {"abc", 3}}},
      {"greek", {alpha_small, "zeta", alpha_cap}, {"ZETA", alpha_cap, alpha_small},
       {{alpha_cap, 2}, {alpha_small, 3}, {"ZeTa", 1}}},
      {"with folder", {"Art\\dezur_logo", "art\\a"}, {"ART\\A", "ART\\DEZUR_LOGO"}, {{"art\\DEZUR_logo", 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Without this, slots from the previous case would shift the slot numbers the case expects.
    fresh_picture_system();
    for (const auto& n : c.inserted) insert_picture(info(n, 0, 0, 1, 1));
    EXPECT_EQ(table_names(), c.expected_order);
    // Setting 5 follows the number of inserted pictures; each case inserts distinct names, so it
    // equals inserted.size().
    EXPECT_EQ(get_picture_setting(5), int(c.inserted.size()));
    for (const auto& [name, slot] : c.lookups) {
      EXPECT_EQ(locate_picture(name), slot) << name;
      // A second lookup answers from the cache, the same.
      EXPECT_EQ(locate_picture(name), slot) << name;
    }
    // Greek letters are not folded: the other case is another name.
    if (std::string(c.title) == "greek") {
      // This name mixes bytes of the two Greek spellings, so it matches neither stored name and is
      // not found.
      EXPECT_EQ(locate_picture("\xC1\xCB\xD6\xE1"), 0);
    }
  }
  // No lookup in these cases hit a stale cache entry, so no statistics file was written; compare
  // the delete test, where a stale hit writes one.
  EXPECT_FALSE(file_exists("rux_stats.dat"));
}

// The sorted order is A C M Q X. With binary search off, a linear scan must give the same slots:
// "a" is 1, "X" is 5, and "zz" is 0. After switching binary search back on, "q" is 4.
TEST_F(TableTest, LinearSearchFindsTheSameSlots) {
  for (const char* n : {"m", "c", "x", "a", "q"}) insert_picture(info(n, 0, 0, 1, 1));
  set_binary_search(false);
  EXPECT_EQ(locate_picture("a"), 1);
  EXPECT_EQ(locate_picture("X"), 5);
  EXPECT_EQ(locate_picture("zz"), 0);
  set_binary_search(true);
  EXPECT_EQ(locate_picture("q"), 4);
}

// Names that are equal after upper-casing keep their insertion order, because each new X goes
// after the X slots already there. The left edges 1, 5 and 7 show which insert landed in which
// slot.
TEST_F(TableTest, DuplicateNamesGoAfterTheExistingOnes) {
  insert_picture(info("x", 1, 1, 2, 2));
  insert_picture(info("a", 0, 0, 1, 1));
  insert_picture(info("X", 5, 5, 9, 9));
  insert_picture(info("x", 7, 7, 8, 8));
  EXPECT_EQ(table_names(), (std::vector<std::string>{"A", "X", "X", "X"}));
  EXPECT_EQ(picture_slot(2).left, 1);
  EXPECT_EQ(picture_slot(3).left, 5);
  EXPECT_EQ(picture_slot(4).left, 7);
  EXPECT_EQ(picture_count(), 4);
}

// The table holds 255 slots, and names P1000 to P1254 fill it. EXTRA and AGAIN are each refused,
// and each appends one "RUX Memory Full" line to the debug log. P1254 keeps the last slot, 255,
// and slot 256 reads as an empty name.
TEST_F(TableTest, FullTableRefusesTheNextInsertWithADebugLine) {
  for (int k = 0; k < 255; ++k) insert_picture(info("P" + std::to_string(1000 + k), k, 0, k + 1, 1));
  EXPECT_EQ(picture_count(), 255);
  EXPECT_FALSE(file_exists("rux_debug.log"));
  insert_picture(info("EXTRA", 0, 0, 1, 1));
  EXPECT_EQ(picture_count(), 255);
  EXPECT_EQ(locate_picture("EXTRA"), 0);
  EXPECT_EQ(picture_slot(256).name, "");
  insert_picture(info("AGAIN", 0, 0, 1, 1));
  EXPECT_EQ(read_bytes("rux_debug.log"), "RUX Memory Full\r\nRUX Memory Full\r\n");
  EXPECT_EQ(locate_picture("P1254"), 255);
}

// A load into a full table still writes its pixels into memory at the load position plus one, so
// cell (501, 601) gets the BK colour. It registers no name and logs the full-memory line once.
TEST_F(TableTest, ALoadIntoAFullTableWritesItsCellsUnnamed) {
  for (int k = 0; k < 255; ++k) insert_picture(info("P" + std::to_string(1000 + k), 0, 0, 1, 1));
  write_bytes("late.rux", "*format=rux*[BK(3,3,3)][LENGTH(2)][WIDTH(2)]}");
  set_load_position(500, 600);
  load_rux_picture("late");
  EXPECT_EQ(get_picture_memory_pixel(501, 601), 0x030303u);
  EXPECT_EQ(locate_picture("late"), 0);
  EXPECT_EQ(read_bytes("rux_debug.log"), "RUX Memory Full\r\n");
}

TEST_F(TableTest, DeleteShiftsSlotsAndAStaleCacheWritesAStatisticsBlock) {
  for (const char* n : {"a", "b", "c"}) insert_picture(info(n, 0, 0, 1, 1));
  // Slots after the deleted one move down by one, and the old last slot is emptied.
  delete_picture("b");
  EXPECT_EQ(table_names(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(picture_slot(3).name, "");
  EXPECT_FALSE(file_exists("rux_stats.dat"));
  // The lookup cache still holds B at slot 2, where C now stands.
  EXPECT_EQ(locate_picture("b"), 0);
  // The cache names slot 2, but C now stands there, so the lookup answers 0 and appends a block.
  // Its reason gives the cached name, the cached slot and the name now in that slot ("2C").
  EXPECT_EQ(read_bytes("rux_stats.dat"), stats_block(2, "RUX Locate (B) as 2C", true, "1=A 2=C "));
  // The cache now holds (B, 0): the next lookup searches and finds nothing.
  EXPECT_EQ(locate_picture("b"), 0);
  // The log is unchanged, because this lookup searched, found nothing and wrote no second block.
  EXPECT_EQ(read_bytes("rux_stats.dat"), stats_block(2, "RUX Locate (B) as 2C", true, "1=A 2=C "));

  // Deleting the last slot empties it; the stale slot names nothing.
  delete_picture("c");
  EXPECT_EQ(locate_picture("C"), 0);
  // A second block is appended. Its reason is "(C) as 2" with no name after the slot, because slot
  // 2 is now empty, and its list holds only 1=A.
  EXPECT_EQ(read_bytes("rux_stats.dat"), stats_block(2, "RUX Locate (B) as 2C", true, "1=A 2=C ") +
                                             stats_block(1, "RUX Locate (C) as 2", true, "1=A "));
  // Deleting a name that is not in the table leaves the count at 1.
  delete_picture("nothing");
  EXPECT_EQ(picture_count(), 1);
}

// write_stats_log appends one block per call. The first block is written with search still on and
// no pictures, so its slot line is empty. The second is written after search is switched off and
// lists its slots in sorted order.
TEST_F(TableTest, StatisticsBlockLineForLine) {
  write_stats_log("empty");
  set_binary_search(false);
  insert_picture(info("logo", 0, 0, 1, 1));
  insert_picture(info("frame", 0, 0, 1, 1));
  write_stats_log("two");
  EXPECT_EQ(read_bytes("rux_stats.dat"),
            "RUX SESSION START 0.751------------------\r\n"
            "RUX loaded : 0\r\n"
            "Reason of output : empty\r\n"
            "BINARY SEARCH WAS ON\r\n"
            "\r\n"
            "SESSION END---------------------------------\r\n"
            "RUX SESSION START 0.751------------------\r\n"
            "RUX loaded : 2\r\n"
            "Reason of output : two\r\n"
            "BINARY SEARCH WAS OFF\r\n"
            "1=FRAME 2=LOGO \r\n"
            "SESSION END---------------------------------\r\n");
}

// reset_pictures clears the memory cells, the table, settings 1 to 8, the load position and the
// selected region. It keeps the transparent colour and its switch, and the lookup cache.
TEST_F(TableTest, ResetEmptiesEverythingButTransparencyAndTheCache) {
  set_transparent_colour(make_colour(123, 123, 0));
  set_picture_setting(1, 7);
  set_picture_setting(6, 3);
  set_load_position(5, 6);
  insert_picture(info("pic", 0, 0, 2, 2));
  set_picture_memory_pixel(1, 1, 0xABCDEF);
  // (2348, 1424) is the last memory cell, at the limits that picture_setting_or_limit(100) and
  // (101) report in SettingsAndLimits.
  set_picture_memory_pixel(2348, 1424, 0x123456);
  select_picture("pic");
  reset_pictures();
  EXPECT_EQ(get_picture_memory_pixel(1, 1), 0u);
  EXPECT_EQ(get_picture_memory_pixel(2348, 1424), 0u);
  EXPECT_EQ(picture_count(), 0);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(get_picture_setting(i), 0) << i;
  // Setting 0 reads 1 after the reset, unlike settings 1 to 8.
  EXPECT_EQ(get_picture_setting(0), 1);
  EXPECT_TRUE(transparency_on());
  EXPECT_EQ(get_transparent_colour(), make_colour(123, 123, 0));
  EXPECT_EQ(load_position_x(), 0);
  EXPECT_EQ(load_position_y(), 0);
  EXPECT_EQ(current_region().x2, 0);
  // The cache still holds PIC at slot 1: one block, answer 0.
  EXPECT_EQ(locate_picture("pic"), 0);
  // The table is now empty, so the block shows a count of 0 and no slots.
  EXPECT_EQ(read_bytes("rux_stats.dat"), stats_block(0, "RUX Locate (PIC) as 1", true, ""));
}

// A 5 by 3 picture loaded at (10, 20) registers (10, 20, 15, 23). Left and top sit one before the
// first cell, and right and bottom are the last cell, so the pixels fill 11 to 15 by 21 to 23.
// Selecting it gives the region (10, 20, 14, 22), with right and bottom one less than the record.
TEST_F(TableTest, RectangleConventionOfAFiveByThreePicture) {
  set_load_position(10, 20);
  write_bytes("five.rux", "*format=rux*[BK(9,8,7)][LENGTH(5)][WIDTH(3)]}");
  load_rux_picture("five");
  ASSERT_EQ(locate_picture("FIVE"), 1);
  const RUX_INFO r = picture_slot(1);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 15);
  EXPECT_EQ(r.bottom, 23);
  EXPECT_EQ(select_picture("five"), 1);
  EXPECT_EQ(current_region().x1, 10);
  EXPECT_EQ(current_region().y1, 20);
  EXPECT_EQ(current_region().x2, 14);
  EXPECT_EQ(current_region().y2, 22);
  const Colour bk = make_colour(9, 8, 7);
  // The scan reaches one cell past each side, so a pixel written on the registered left or top
  // edge, or past the right or bottom edge, fails the check.
  for (int x = 9; x <= 17; ++x)
    for (int y = 19; y <= 25; ++y) {
      const bool inside = x >= 11 && x <= 15 && y >= 21 && y <= 23;
      EXPECT_EQ(get_picture_memory_pixel(x, y), inside ? bk : 0u) << x << "," << y;
    }
}

// picture_system_init empties the slots and the count, and a later insert starts again at slot 1.
TEST_F(TableTest, InitEmptiesTheTableAndItsCount) {
  insert_picture(info("a", 0, 0, 2, 2));
  insert_picture(info("b", 2, 0, 4, 2));
  ASSERT_EQ(picture_count(), 2);
  picture_system_init();
  EXPECT_EQ(picture_count(), 0);
  EXPECT_EQ(locate_picture("a"), 0);
  insert_picture(info("c", 0, 0, 1, 1));
  EXPECT_EQ(picture_count(), 1);
  EXPECT_EQ(locate_picture("c"), 1);
}

TEST_F(TableTest, EdgesNearTheEndOfTheRangeStayInIt) {
  // Sizes and load positions at the ends of 32 bits: the registered edges
  // stop short of the range's ends, so edge - 1 and edge + 1 are values too.
  const struct {
    const char* title;
    int load_x, load_y;
    // head is the header text that goes between the format tag and the closing brace.
    const char* head;
  } cases[] = {
      {"huge length at x 1", 1, 0, "[LENGTH(2147483647)][WIDTH(1)]"},
      {"huge width at y 5", 0, 5, "[LENGTH(1)][WIDTH(2147483647)]"},
      {"near the largest position", INT32_MAX - 1, INT32_MAX, "[LENGTH(3)][WIDTH(3)]"},
      {"at the smallest position", INT32_MIN, INT32_MIN, "[LENGTH(3)][WIDTH(3)]"},
  };
  // Only bounds are checked for these cases: each edge lies strictly inside 32 bits and each
  // rectangle keeps left <= right and top <= bottom.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    fresh_picture_system();
    write_bytes("edge.rux", std::string("*format=rux*") + c.head + "}");
    set_load_position(c.load_x, c.load_y);
    load_rux_picture("edge");
    ASSERT_EQ(locate_picture("edge"), 1);
    const RUX_INFO r = picture_slot(1);
    for (std::int32_t e : {r.left, r.top, r.right, r.bottom}) {
      EXPECT_GT(e, INT32_MIN);
      EXPECT_LT(e, INT32_MAX);
    }
    EXPECT_LE(r.left, r.right);
    EXPECT_LE(r.top, r.bottom);
    ASSERT_EQ(select_picture("edge"), 1);
    // The selected region is the record's right and bottom minus one, computed in 64 bits so the
    // expectation itself cannot overflow.
    EXPECT_EQ(current_region().x2, std::int64_t(r.right) - 1);
    EXPECT_EQ(current_region().y2, std::int64_t(r.bottom) - 1);
    // Everything that forms a rectangle from the record works within range.
    fill_picture_box("edge", INT32_MAX, INT32_MAX, 0xFFFFFF);
    fill_picture_box("edge", 0, INT32_MAX, 0xFFFFFF);
    duplicate_picture("edge", "twin", INT32_MAX, INT32_MIN);
    // The duplicate may not exist at this position; when it does, its edges must stay ordered and
    // below INT32_MAX.
    if (const int t = locate_picture("twin")) {
      const RUX_INFO d = picture_slot(t);
      EXPECT_LT(d.right, INT32_MAX);
      EXPECT_LE(d.left, d.right);
    }
    (void)picture_attribute("edge", "CENTERX2");
  }
  // Inside the range the edges are exact.
  fresh_picture_system();
  // The exact case: 7 wide at INT32_MAX - 10 gives right INT32_MAX - 3, and 2 high at -3 gives
  // bottom -1.
  write_bytes("edge.rux", "*format=rux*[LENGTH(7)][WIDTH(2)]}");
  set_load_position(INT32_MAX - 10, -3);
  load_rux_picture("edge");
  EXPECT_EQ(picture_slot(1).right, INT32_MAX - 3);
  EXPECT_EQ(picture_slot(1).bottom, -1);
}

TEST_F(TableTest, SelectionOfAllUnknownAndIndexZero) {
  // Settings 1 and 2 give the extent of "ALL", in any letter case: the region runs from (1, 1) to
  // (30, 40).
  set_picture_setting(1, 30);
  set_picture_setting(2, 40);
  insert_picture(info("p", 3, 4, 8, 10));
  for (const char* all : {"ALL", "all", "aLl"}) {
    EXPECT_EQ(select_picture(all), 1) << all;
    EXPECT_EQ(current_region().x1, 1);
    EXPECT_EQ(current_region().y1, 1);
    EXPECT_EQ(current_region().x2, 30);
    EXPECT_EQ(current_region().y2, 40);
  }
  EXPECT_EQ(select_picture("p"), 1);
  EXPECT_EQ(select_picture("missing"), 0);
  EXPECT_EQ(select_picture_index(0), 0);
  EXPECT_EQ(select_picture_index(-4), 0);
  // Unknown names and indices 0 or below return 0 and leave p's region (3, 4, 7, 9) in place, one
  // less than its record at right and bottom.
  EXPECT_EQ(current_region().x1, 3);
  EXPECT_EQ(current_region().x2, 7);
  EXPECT_EQ(current_region().y2, 9);
}

TEST_F(TableTest, SettingsAndLimits) {
  EXPECT_EQ(picture_library_version(), "0.751");
  // Limits 100 and 101 report the memory size, 2348 by 1424, while a number from 1 to 8 reads that
  // setting, which may be negative.
  EXPECT_EQ(picture_setting_or_limit(100), 2348);
  EXPECT_EQ(picture_setting_or_limit(101), 1424);
  set_picture_setting(6, -3);
  EXPECT_EQ(picture_setting_or_limit(6), -3);
  set_picture_setting(9, 5);
  set_picture_setting(-1, 5);
  // Indices 9 and -1 fall outside the settings: writes to them are dropped and reads give 0.
  EXPECT_EQ(get_picture_setting(9), 0);
  EXPECT_EQ(get_picture_setting(-1), 0);
  EXPECT_EQ(rotation_quality(), 2);
  // Memory outside its edges: reads 0, writes dropped.
  set_picture_memory_pixel(0, 5, 1);
  set_picture_memory_pixel(2349, 5, 1);
  set_picture_memory_pixel(5, 1425, 1);
  EXPECT_EQ(get_picture_memory_pixel(0, 5), 0u);
  EXPECT_EQ(get_picture_memory_pixel(-100000, 5), 0u);
  // Column by column: cell (x, y) follows cell (x, y - 1).
  set_picture_memory_pixel(3, 1424, 0x11);
  set_picture_memory_pixel(4, 1, 0x22);
  EXPECT_EQ(picture_memory_cells()[2 * 1424 + 1423], 0x11u);
  EXPECT_EQ(picture_memory_cells()[3 * 1424], 0x22u);
}

// clear_transparent_colour turns the switch off but keeps the colour. With the switch off, a pixel
// of that colour is plotted; with it on, that pixel is skipped and any other colour is plotted.
TEST_F(TableTest, PlotUnlessTransparentFollowsTheSwitch) {
  const Colour t = make_colour(123, 123, 0);
  set_transparent_colour(t);
  clear_transparent_colour();
  EXPECT_EQ(get_transparent_colour(), t);
  plot_unless_transparent(5, 5, t);
  EXPECT_EQ(get_pixel(5, 5), t);
  set_transparent_colour(t);
  plot_unless_transparent(6, 5, t);
  plot_unless_transparent(7, 5, 0x00FF00);
  EXPECT_NE(get_pixel(6, 5), t);
  EXPECT_EQ(get_pixel(7, 5), 0x00FF00u);
}

}  // namespace
