// The screen saver on the virtual clock: started by the event turn's idle
// timer, watched through framebuffer snapshots that the script takes while
// it runs, ended by a key or a pointer move.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "gui/painters.h"
#include "gui/screensaver.h"
#include "host/files.h"
#include "pictures/picture_table.h"
#include "turn_fixture.h"

namespace {

namespace fs = std::filesystem;

// Sizes and colour of the logo that write_logo puts in velmo.rux in SetUp (BK 200,100,50).
// expect_saver and logo_at look for exactly this colour.
constexpr int kLogoW = 20, kLogoH = 10;
const Colour kLogo = make_colour(200, 100, 50);

// The length of one check on the clock: sleeps round up to whole ticks.
const int kCheckMs = int(std::ceil(std::ceil(SCREENSAVER_CHECK_MS / 15.625) * 15.625));

class ScreenSaver : public TurnFixture {
 protected:
  // old_folder_ is where the test process started and is restored in TearDown; folder_ is a fresh
  // temporary folder holding Resources/velmo.rux and the snapshots.
  fs::path old_folder_, folder_;

  void SetUp() override {
    TurnFixture::SetUp();
    old_folder_ = fs::current_path();
    char tmpl[] = "/tmp/saver-XXXXXX";
    folder_ = mkdtemp(tmpl);
    fs::create_directory(folder_ / "Resources");
    write_logo(kLogoW, kLogoH);
    // The logo is written first, then the folder becomes current, so find_resources_folder finds
    // Resources there.
    fs::current_path(folder_);
    ASSERT_FALSE(find_resources_folder().empty());
    setenv("TELDRUM_SNAPSHOTS", folder_.c_str(), 1);
    // The saver starts after 1000 idle ms. The scripts snapshot at 900 ms to see it not yet
    // running and at 1300 ms or later to see it running.
    set_screensaver_time(1000);
    // Two buttons; after the saver, the focus must still be on b1, which shows the ending key was
    // not passed on.
    create_object("b1", "BUTTON", "1", "", "", "", 20, 20, 0, 0);
    create_object("b2", "BUTTON", "1", "", "", "", 60, 20, 0, 0);
    // A dark background that is not black, so the picture before the saver differs from the
    // saver's black screen.
    fill_rectangle(0, 0, 640, 480, make_colour(10, 20, 30), make_colour(10, 20, 30));
    draw_all_objects();
    set_current_cursor_file("");
  }
  // The test leaves folder_ before deleting it, and unsets the snapshot folder first.
  void TearDown() override {
    unsetenv("TELDRUM_SNAPSHOTS");
    fs::current_path(old_folder_);
    fs::remove_all(folder_);
    TurnFixture::TearDown();
  }
  // LENGTH is written as the logo's width and WIDTH as its height; ALogoWiderThanTheWindow relies
  // on this by calling write_logo(700, 5).
  void write_logo(int w, int h) {
    std::ofstream f(folder_ / "Resources" / "velmo.rux", std::ios::binary);
    f << "*format=rux*\r\n[BK(200,100,50)]\r\n[LENGTH(" << w << ")]\r\n[WIDTH(" << h << ")]\r\n}\r\n";
  }
  host::Surface snapshot(const std::string& name) {
    host::Surface s;
    // A missing snapshot fails the test but still returns an empty surface, so the checks that
    // follow do not stop.
    EXPECT_TRUE(host::headless::load_png((folder_ / (name + ".png")).string(), s)) << name;
    return s;
  }
  static int count(const host::Surface& s, Colour c) {
    int n = 0;
    for (Colour p : s.pixels) n += p == c;
    return n;
  }
  // The logo's bounding box in a snapshot (left, top).
  static std::pair<int, int> logo_at(const host::Surface& s) {
    // Scans row by row, so for a solid logo the first match is its top-left corner; gives (-1, -1)
    // when no logo pixel is present.
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.get(x, y) == kLogo) return {x, y};
    return {-1, -1};
  }
  // A snapshot that shows the saver: the logo once and black elsewhere.
  static void expect_saver(const host::Surface& s) {
    EXPECT_EQ(count(s, kLogo), kLogoW * kLogoH);
    // Every pixel is either the logo or 0 (black), and the logo appears exactly once at its full
    // size.
    EXPECT_EQ(count(s, 0) + count(s, kLogo), s.width * s.height);
  }
  // The same picture but for the activity dot that pointer moves draw.
  static bool same_apart_from_dot(const host::Surface& a, const host::Surface& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        // The dot is 2 by 2 pixels, 5 to 6 pixels from the right and bottom edges: on 640 x 480
        // that is columns 634 and 635, rows 474 and 475.
        const bool dot = (x == a.width - 6 || x == a.width - 5) && (y == a.height - 6 || y == a.height - 5);
        if (!dot && a.get(x, y) != b.get(x, y)) return false;
      }
    return true;
  }
  static bool same_picture(const host::Surface& a, const host::Surface& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
  }
};

TEST_F(ScreenSaver, StartsAfterTheIdleTimeAndAKeyEndsItAndIsConsumed) {
  const host::Surface before = host::framebuffer();
  const std::string folder = host::current_folder();
  // The saver loads velmo into picture memory; the load position must be the same afterwards.
  const int load_x = load_position_x(), load_y = load_position_y();
  // Idle time 1000: snapshot at 900 (not yet), snapshot at 1300 (running), and TAB at 1600 ends
  // it.
  run("wait 900\nsnapshot idle\nwait 400\nsnapshot saver\nwait 300\nkey TAB\n");

  EXPECT_TRUE(same_picture(snapshot("idle"), before)) << "not yet after 900 ms";
  expect_saver(snapshot("saver"));
  // afterwards
  EXPECT_EQ(focused_object_name(), "b1") << "the TAB ended the saver and went no further";
  EXPECT_TRUE(same_picture(host::framebuffer(), before));
  EXPECT_EQ(current_cursor_file(), cursor_file_for_name("ARROW"));
  EXPECT_EQ(host::current_folder(), folder);
  // The logo picture is no longer in the picture table after the saver.
  EXPECT_LT(locate_picture("velmo"), 1);
  EXPECT_EQ(load_position_x(), load_x);
  EXPECT_EQ(load_position_y(), load_y);
  EXPECT_EQ(mouse_x(), kRestX);
  EXPECT_EQ(mouse_y(), kRestY);
  // The pointer did not move, so idle timing has begun again rather than being left at 0.
  EXPECT_NE(idle_start(), 0u) << "timing again: the pointer stood where it was";
}

TEST_F(ScreenSaver, AMoveRestartsTheTimingAndAnotherEndsIt) {
  const host::Surface before = host::framebuffer();
  // The move at 700 restarts the 1000 ms count. At 1400 (700 ms after the move) there is no logo;
  // at 1900 the saver runs; the move at 2100 ends it.
  run("wait 700\nmove 600 400\nwait 700\nsnapshot after_move\nwait 500\nsnapshot saver\nwait 200\n"
      "move 610 400\n");
  EXPECT_EQ(count(snapshot("after_move"), kLogo), 0) << "700 ms after the move";
  expect_saver(snapshot("saver"));
  // The pointer went back to where it stood when the saver began.
  EXPECT_EQ(mouse_x(), 600);
  EXPECT_EQ(mouse_y(), 400);
  EXPECT_EQ(last_mouse_x(), 600);
  // Only the activity dot drawn by the move may differ from the screen before the saver.
  EXPECT_TRUE(same_apart_from_dot(host::framebuffer(), before));
}

TEST_F(ScreenSaver, AMoveEndsItWithinOneCheck) {
  const std::uint64_t t0 = host::now_ms();
  run("wait 1400\nmove 610 400\n");
  EXPECT_EQ(mouse_x(), kRestX) << "the saver ran and put the pointer back";
  // The saver runs inside a single event turn, so the longest turn lasts well past 300 ms.
  EXPECT_GT(longest_turn_ms_, 300u);
  // The move is due 1400 ms after the start. The saver's key poll takes it
  // in at the first check after that, and the next check sees it.
  EXPECT_GE(longest_turn_end_ - t0, 1400u);
  // kCheckMs rounds one check up to whole 15.625 ms ticks. A 20 ms check, for example, takes
  // ceil(2 * 15.625) = 32 ms, so the turn ends within two such checks after the move.
  EXPECT_LE(longest_turn_end_ - t0, 1400u + 2 * kCheckMs);
}

TEST_F(ScreenSaver, MovesTheLogoEvery100ChecksAndClearsItsOldPlace) {
  // The time it takes the saver to place the logo once; the second snapshot comes one placement
  // after the first.
  const int place_ms = SCREENSAVER_CHECKS_PER_PLACE * kCheckMs;
  run("wait 1300\nsnapshot first\nwait " + std::to_string(place_ms) + "\nsnapshot second\nwait 100\nkey ESCAPE\n");
  const host::Surface first = snapshot("first"), second = snapshot("second");
  expect_saver(first);
  expect_saver(second);
  // Both snapshots hold the logo exactly once, so once it has moved, its old place must have been
  // cleared.
  EXPECT_NE(logo_at(first), logo_at(second));
}

TEST_F(ScreenSaver, KeysDoNotRestartTheTiming) {
  // Keys at 300, 600 and 900 ms; the snapshot at 1300 still shows the saver, so keys leave the
  // idle count running.
  run("wait 300\nkey A\nwait 300\nkey B\nwait 300\nkey C\nwait 400\nsnapshot saver\nwait 100\nkey D\n");
  expect_saver(snapshot("saver"));
}

TEST_F(ScreenSaver, ALogoWiderThanTheWindowStartsAtOrLeftOfTheEdge) {
  write_logo(700, 5);
  run("wait 1300\nsnapshot saver\nwait 100\nkey ESCAPE\n");
  const host::Surface s = snapshot("saver");
  const auto [x, y] = logo_at(s);
  EXPECT_LE(x, 1);
  ASSERT_GE(y, 0);
  // A logo 700 wide cannot fit in the window, so it starts at x 0 or 1 and still covers the last
  // column.
  EXPECT_EQ(s.get(s.width - 1, y), kLogo);
}

TEST_F(ScreenSaver, AMissingLogoStillRunsAndEnds) {
  fs::remove(folder_ / "Resources" / "velmo.rux");
  // The script carries an answer for one box, in case the missing logo raises one.
  run("answer ok\nwait 1300\nsnapshot saver\nwait 100\nkey ESCAPE\n");
  const host::Surface s = snapshot("saver");
  EXPECT_EQ(count(s, 0), s.width * s.height);
  EXPECT_EQ(focused_object_name(), "b1");
  EXPECT_LT(locate_picture("velmo"), 1);
}

TEST_F(ScreenSaver, TheSystemScreenSaverSwitchesOffAndOnAgain) {
  // Clears the transcript so it holds only the lines from the calls below.
  host::transcript_clear();
  EXPECT_TRUE(system_screensaver_active()) << "as the desktop has it at start";
  // Each call writes its line even when it repeats the state, so two disables give two "off"
  // lines.
  struct Step {
    void (*call)();
    bool active;
    const char* line;
  } steps[] = {
      {disable_system_screensaver, false, "system screensaver off"},
      {disable_system_screensaver, false, "system screensaver off"},
      {enable_system_screensaver, true, "system screensaver on"},
      {disable_system_screensaver, false, "system screensaver off"},
      {enable_system_screensaver, true, "system screensaver on"},
  };
  std::vector<std::string> lines;
  for (const Step& s : steps) {
    s.call();
    EXPECT_EQ(system_screensaver_active(), s.active) << s.line;
    lines.push_back(s.line);
  }
  EXPECT_EQ(host::transcript_lines(), lines);
}

}  // namespace
