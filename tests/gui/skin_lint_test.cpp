// The shipped resources folder: it loads without a message box and keeps
// the sizes that the painters rely on.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/headless_window.h"
#include "gui/frame.h"
#include "gui/start.h"
#include "host/display_backend.h"
#include "host/files.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"

namespace {

namespace fs = std::filesystem;

const Colour kT = 0x00007B7B;  // (123, 123, 0)

class ShippedSkin : public HeadlessWindow {
 protected:
  void SetUp() override {
    HeadlessWindow::SetUp();
    start_module_reset();
    frame_module_reset();
    reset_pictures();
    old_ = fs::current_path();
    fs::current_path(fs::path(TELDRUM_SOURCE_DIR) / "data");
    // No answers are queued: any box ends the run and fails the test.
    skin_ = start_gui("default");
  }
  void TearDown() override {
    fs::current_path(old_);
    HeadlessWindow::TearDown();
  }
  static int W(const char* p) { return picture_attribute(p, "SIZEX") + 1; }
  static int H(const char* p) { return picture_attribute(p, "SIZEY") + 1; }
  static int transparent_pixels(const char* p) {
    int n = 0, x = picture_attribute(p, "X"), y = picture_attribute(p, "Y");
    for (int i = 1; i <= W(p); ++i)
      for (int j = 1; j <= H(p); ++j) n += get_picture_memory_pixel(x + i, y + j) == kT;
    return n;
  }
  static Colour pixel(const char* p, int i, int j) {
    return get_picture_memory_pixel(picture_attribute(p, "X") + 1 + i, picture_attribute(p, "Y") + 1 + j);
  }
  std::string skin_;
  fs::path old_;
};

const char* const kAll[] = {
    "guiuppercase", "guilowercase", "guicontrol", "wnddn", "wndup", "wndlt", "wndrt", "guishift", "guialt",
    "guiplus", "btns1", "btns2", "btns3", "chks1", "chks2", "chks3", "downleft", "downmiddle", "downright",
    "middleleft", "middleright", "upleft", "upmiddle2", "upmiddle", "upright", "uptransection", "btnminimize",
    "btnmaximize", "btnexit", "up2middle", "middle2left", "up2transection", "down2left", "up2left", "gr", "uk",
    "btncleft", "btncright", "btncmain", "btncleftlight", "btncrightlight", "btncmainlight"};

TEST_F(ShippedSkin, LoadsAllPicturesInOneRow) {
  EXPECT_EQ(skin_, "skin1");
  EXPECT_EQ(picture_count(), 42);
  for (const char* p : kAll) {
    SCOPED_TRACE(p);
    EXPECT_GT(locate_picture(p), 0);
    EXPECT_GE(W(p), 2);
    EXPECT_GE(H(p), 2);
    EXPECT_EQ(picture_attribute(p, "Y"), 2);  // the first row of picture memory
  }
  EXPECT_LE(picture_attribute("btncmainlight", "MAXX") + 1, PICTURE_MEMORY_WIDTH);
}

TEST_F(ShippedSkin, CaptionButtonPieces) {
  for (const char* p : {"btncleft", "btncmain", "btncright", "btncleftlight", "btncmainlight", "btncrightlight"})
    EXPECT_EQ(H(p), 23) << p;
  EXPECT_EQ(W("btncleft"), W("btncright"));
  EXPECT_GE(W("btncmain"), 2);
  EXPECT_EQ(W("btncleftlight"), W("btncleft"));
  EXPECT_EQ(W("btncrightlight"), W("btncright"));
  EXPECT_EQ(W("btncmainlight"), W("btncmain"));
  // the stretched column and the two ends meet without a hole
  EXPECT_EQ(transparent_pixels("btncmain"), 0);
  EXPECT_EQ(transparent_pixels("btncmainlight"), 0);
  // the drop-down's 28-pixel arrow button holds both ends
  EXPECT_LT(2 * (W("btncleft") - 1), 28);
}

TEST_F(ShippedSkin, TilesAreWholeAndWideEnough) {
  for (const char* p : {"middleleft", "middle2left", "middleright", "downmiddle", "upmiddle2"})
    EXPECT_EQ(transparent_pixels(p), 0) << p;
  for (const char* p : {"middleleft", "middle2left", "middleright"}) EXPECT_GE(H(p), 2) << p;
  for (const char* p : {"downmiddle", "upmiddle2", "upmiddle", "up2middle"}) EXPECT_GE(W(p), 2) << p;
}

TEST_F(ShippedSkin, TitlePiecesAndControls) {
  const int t = H("upmiddle");
  for (const char* p : {"upleft", "up2left", "up2middle", "uptransection", "up2transection", "upmiddle2", "upright"})
    EXPECT_EQ(H(p), t) << p;
  for (const char* p : {"btnminimize", "btnmaximize", "btnexit"}) EXPECT_EQ(H(p), t - 6) << p;
  // the title bar tile begins opaque at the top (the outline's first row)
  EXPECT_NE(pixel("upmiddle", 0, 0), kT);
}

TEST_F(ShippedSkin, FlagsModifiersAndCheckBoxes) {
  for (const char* p : {"gr", "uk"}) {
    EXPECT_LE(W(p), 39) << p;
    EXPECT_LE(H(p), 19) << p;
    EXPECT_EQ(transparent_pixels(p), 0) << p;
  }
  // one flag drawn over the other covers it
  EXPECT_EQ(W("gr"), W("uk"));
  EXPECT_EQ(H("gr"), H("uk"));
  for (const char* p : {"guicontrol", "guishift", "guialt", "guiplus", "guiuppercase", "guilowercase"})
    EXPECT_LE(H(p), 16) << p;
  for (const char* p : {"chks1", "chks2", "chks3"}) EXPECT_LT(W(p), 25) << p;
  // the three looks of a check box share one outline, so one redraws another
  for (int i = 0; i < W("chks1"); ++i)
    for (int j = 0; j < H("chks1"); ++j) {
      EXPECT_EQ(pixel("chks1", i, j) == kT, pixel("chks2", i, j) == kT) << i << "," << j;
      EXPECT_EQ(pixel("chks1", i, j) == kT, pixel("chks3", i, j) == kT) << i << "," << j;
    }
  // picture buttons are drawn over a black box: no transparent pixels
  for (const char* p : {"btns1", "btns2", "btns3"}) EXPECT_EQ(transparent_pixels(p), 0) << p;
}

TEST_F(ShippedSkin, RightAndBottomBordersSurviveTheOverhang) {
  // A frame drawn to (640, 480) loses the last two columns and rows; what is
  // left of the border must still differ from the window's background.
  const Colour bg = gui_colour(1);
  for (int i = 0; i <= W("middleright") - 3; ++i) EXPECT_NE(pixel("middleright", i, 0), bg) << i;
  for (int j = 0; j <= H("downmiddle") - 3; ++j) EXPECT_NE(pixel("downmiddle", 0, j), bg) << j;
  EXPECT_GE(W("middleright"), 3);
  EXPECT_GE(H("downmiddle"), 3);
}

TEST_F(ShippedSkin, FlagStaysClearOfTheBottomBorder) {
  // draw_language_flag puts the flag at (w - 40, h - 20); a main window
  // frame drawn to (639, 479) has its bottom border from h - H(downmiddle).
  const int flag_bottom = 480 - 20 + H("gr");
  EXPECT_LT(flag_bottom, 479 - (H("downmiddle") - 1) + 1);
}

TEST_F(ShippedSkin, SettingsFilesNameEveryKey) {
  const char* keys[] = {"Window_Background", "Window_Background_Inactive", "Window_Border", "Window_Title",
                        "Menu_Active", "Textbox_Out", "Textbox_In", "Textbox_Text", "Textbox_Suggestion", "Comments",
                        "Button", "Button_Text", "Button_Active_Text", "Button_Activated_Text", "ProgressBar",
                        "Menu_Active_Text", "Button_Text_Skin", "Button_Active_Text_Skin",
                        "Button_Activated_Text_Skin"};
  std::FILE* f = std::fopen("Resources/skin1/colours.dat", "rb");
  ASSERT_NE(f, nullptr);
  std::string text = "\n";
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  for (const char* k : keys) EXPECT_NE(text.find(std::string("\n") + k + "("), std::string::npos) << k;
  EXPECT_EQ(text[text.find('\n', 1) - 1], '\r');  // CR LF lines
  EXPECT_EQ(textbox_size(), 2);
  // the caption and menu text colours read on the button and the highlight
  EXPECT_NE(gui_colour(16), gui_colour(5));
}

TEST_F(ShippedSkin, PointersAndLogo) {
  const char* names[] = {"ARROW", "WAIT", "FORWARD", "RIGHT", "LEFT", "DOWN", "UP",
                         "SELECT", "TYPE", "MAGNIFY", "USE", "PICK", "RING"};
  for (const char* n : names) {
    SCOPED_TRACE(n);
    std::string file = cursor_file_for_name(n);
    std::FILE* f = host::open_file(file, "rb");
    ASSERT_NE(f, nullptr) << file;
    std::vector<std::uint8_t> bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(std::uint8_t(c));
    std::fclose(f);
    host::detail::CursorImage im;
    ASSERT_TRUE(host::detail::parse_cursor_file(bytes, im));
    EXPECT_EQ(im.width, 32);
    EXPECT_EQ(im.height, 32);
    EXPECT_LT(im.hot_x, 32);
    EXPECT_LT(im.hot_y, 32);
    int opaque = 0;
    for (size_t i = 3; i < im.rgba.size(); i += 4) opaque += im.rgba[i] > 128;
    EXPECT_GT(opaque, 40);
    EXPECT_TRUE(host::set_cursor_from_file(file));
  }
  ASSERT_TRUE(host::change_folder("Resources"));
  set_load_position(300, 200);
  load_rux_picture("velmo");
  EXPECT_GT(W("velmo"), 100);
  EXPECT_GT(H("velmo"), 20);
  EXPECT_LT(W("velmo"), 640);
  EXPECT_LT(H("velmo"), 480);
  ASSERT_TRUE(host::change_folder(".."));
}

TEST_F(ShippedSkin, FramedMainWindowLooksAsDesigned) {
  fill_window(0x00FF00FF);
  set_font("arial", "greek", 15, 0, 0, 0);
  draw_window("Teldrum , version  v0.40", 1, 0, 0, 639, 479);
  const host::Surface& s = host::framebuffer();
  auto blue = [](Colour c) { return int((c >> 16) & 255) > int(c & 255) + 40; };
  EXPECT_TRUE(blue(s.get(300, 14)));           // the title bar
  EXPECT_TRUE(blue(s.get(2, 240)));            // the left border
  EXPECT_TRUE(blue(s.get(638, 240)));          // the right border
  EXPECT_TRUE(blue(s.get(320, 478)));          // the bottom border
  EXPECT_EQ(s.get(320, 240), gui_colour(1));   // the client area
  // the close control is red, its neighbours are not
  Colour exit = s.get(610, 12);
  EXPECT_GT(int(exit & 255), 150);
  EXPECT_FALSE(blue(exit));
  EXPECT_TRUE(blue(s.get(565, 8)));
  // the shaped outline cuts the rounded corners away
  ASSERT_NE(last_window_region(), nullptr);
  EXPECT_FALSE(last_window_region()->contains(1, 1));
  EXPECT_FALSE(last_window_region()->contains(638, 1));
  EXPECT_TRUE(last_window_region()->contains(320, 2));
  EXPECT_TRUE(last_window_region()->contains(639, 479 - 1));
}

}  // namespace
