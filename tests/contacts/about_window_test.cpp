// The about window on the headless backend: its picture, the wait that a
// key, a click or the close control ends, and the question that opens the
// download page in the browser.
#include <cstdlib>
#include <string>
#include <vector>

#include "contacts/holidays.h"
#include "contacts/program_folder.h"
#include "empty_search_path.h"
#include "gui/event_turn.h"
#include "host/cp1253.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

class AboutWindow : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    host::set_run_handler([this](const host::RunRequest& r) {
      runs.push_back(r);
      host::RunResult res;
      res.started = true;
      return res;
    });
  }
  static std::string q(const char* utf8) { return host::transcript_quote(host::utf8_to_cp1253(utf8)); }
  bool returns(const std::string& input) { return run_screen(input, about_window); }

  static std::string question_box(const std::string& answer) {
    return "box caption=\" \" text=" +
           q("Θα θέλατε να μεταφερθείτε στην κεντρική σελίδα του Teldrum για να ελέγξετε για πιθανή νέα "
             "έκδοση ?\nΗ έκδοση την οποία τρέχετε τώρα είναι η  v0.40") +
           " buttons=YES/NO icon=? answer=" + answer;
  }
  // Where the frame's close control lies (the toolkit places it).
  std::vector<host::RunRequest> runs;

  static std::string close_control_point() {
    reset_objects(0);
    create_object("main_window", "window", "x", "", "", "", 0, 0, 639, 479);
    const int x = object_x1("wnd_exit") + 2, y = object_y1("wnd_exit") + 2;
    reset_objects(0);
    return std::to_string(x) + " " + std::to_string(y);
  }
};

TEST_F(AboutWindow, AKeyAClickOrTheCloseControlEndsTheWaitThenTheQuestion) {
  struct Case {
    const char* what;
    std::string ending;  // the script's input that ends the wait
  };
  const std::vector<Case> cases = {
      {"ESCAPE", "key ESCAPE\n"},
      {"a letter", "key A\n"},
      {"ENTER (no object is pressed by it)", "key ENTER\n"},
      {"a click below the title bar", "click 320 300\n"},
      {"a click at the top left of the layer", "click 1 50\n"},
      {"the close control", "click " + close_control_point() + "\n"},
  };
  for (const Case& c : cases) {
    host::transcript_clear();
    runs.clear();
    // Moves of the pointer alone do not end it; then the ending input; then
    // NO to the question.
    ASSERT_TRUE(returns("wait 300\nmove 100 100\nmove 300 200\nwait 500\n" + c.ending + "answer no\n"))
        << c.what << ": the wait did not end";
    EXPECT_EQ(lines_starting("box "), std::vector<std::string>{question_box("no")}) << c.what;
    EXPECT_TRUE(runs.empty()) << c.what << ": NO starts nothing";
    EXPECT_TRUE(key_input()) << c.what << ": the turn reads keys again afterwards";
  }
}

TEST_F(AboutWindow, WithoutInputTheWaitGoesOn) {
  // Only pointer moves, then the script runs out: the window is closed from
  // outside while the wait still runs, so no question was asked.
  EXPECT_FALSE(returns("wait 300\nmove 100 100\nmove 300 200\nwait 2000\n"));
  EXPECT_TRUE(lines_starting("box ").empty());
}

TEST_F(AboutWindow, YesOpensTheDownloadPageAsOneArgumentAfterTheQuestion) {
  ASSERT_TRUE(returns("wait 300\nkey SPACE\nanswer yes\nanswer ok\n"));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, browser_path());
  EXPECT_EQ(runs[0].args, std::vector<std::string>{maker_page_address("/products/Downloads/teldrum/")});
  EXPECT_TRUE(runs[0].wait);
  // The page lies on the same server as the packer's page.
  const std::string packer = packer_page_address();
  const std::string server = packer.substr(0, packer.find("/products/"));
  EXPECT_EQ(runs[0].args[0], server + "/products/Downloads/teldrum/");
  const std::vector<std::string> b = lines_starting("box ");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0], question_box("yes"));
  EXPECT_NE(b[1].find(q("Πατήστε OK για επιστροφή..")), std::string::npos) << b[1];
}

TEST_F(AboutWindow, YesWithNoBrowserTellsThatThePageWasNotOpened) {
  const EmptySearchPath nothing_installed(folder / "empty");
  ASSERT_TRUE(returns("wait 300\nkey SPACE\nanswer yes\nanswer ok\n"));
  EXPECT_EQ(lines_starting("box "),
            (std::vector<std::string>{
                question_box("yes"),
                "box caption=\" \" text=" +
                    q(("Κανένα πρόγραμμα δεν μπόρεσε να ανοίξει τη σελίδα..\nΗ σελίδα βρίσκεται στο:\n" +
                       maker_page_address("/products/Downloads/teldrum/"))
                          .c_str()) +
                    " buttons=OK icon=! answer=ok"}));
  EXPECT_EQ(lines_starting("run ").size(), 1u) << "the browser was tried";
}

TEST_F(AboutWindow, DrawsTheTitleAndThePictureAtItsPlace) {
  setenv("TELDRUM_SNAPSHOTS", folder.c_str(), 1);
  ASSERT_TRUE(returns("wait 300\nsnapshot about\nkey ESCAPE\nanswer no\n"));
  unsetenv("TELDRUM_SNAPSHOTS");
  // The picture is 320 x 240 at (160, 120): its dark frame line lies three
  // pixels in, its sand-coloured background just inside that.
  auto near = [](Colour c, int r, int g, int b) {
    return std::abs(red_of(c) - r) < 24 && std::abs(green_of(c) - g) < 24 && std::abs(blue_of(c) - b) < 24;
  };
  EXPECT_TRUE(near(get_pixel(160 + 40, 120 + 3), 120, 60, 40)) << std::hex << get_pixel(200, 123);
  EXPECT_TRUE(near(get_pixel(160 + 10, 120 + 10), 250, 236, 210)) << std::hex << get_pixel(170, 130);
  EXPECT_FALSE(near(get_pixel(158, 130), 250, 236, 210)) << "nothing left of the picture";
  EXPECT_FALSE(near(get_pixel(170, 362), 226, 160, 120)) << "nothing below the picture";
  EXPECT_TRUE(fs::exists(folder / "about.png"));
}

TEST_F(AboutWindow, AMissingPictureDrawsNothingAndTheWindowStillWorks) {
  fs::remove(folder / "Art" / "author.jpg");
  ASSERT_TRUE(returns("wait 300\nkey ESCAPE\nanswer no\n"));
  EXPECT_EQ(lines_starting("box ").size(), 1u);
}

}  // namespace
}  // namespace screen_test
