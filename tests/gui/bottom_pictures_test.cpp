// The toolkit's pictures at the window's bottom on the synthetic skin: the
// keyboard-language flag and the modifier row at the window's corner when
// nothing stands there, moved along the bottom edge, then up, to where they
// meet no object; nothing shown where every place meets one; taking the row
// away puts back what it covered; a key too wide for the row is left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/bottom_pictures.h"
#include "gui/editors.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/start.h"
#include "pictures/picture_drawing.h"
#include "host/display.h"
#include "turn_fixture.h"

namespace {

constexpr Colour kBackground = 0x405060;

class BottomPictures : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    add_modifier_pictures();
    bottom_pictures_reset();
    fill_rectangle(0, 0, window_width(), window_height(), kBackground, kBackground);
  }
  // The smallest box around the pixels of the colour, {0, 0, -1, -1} when none.
  struct Box {
    int x1, y1, x2, y2;
  };
  static Box where(Colour c) {
    Box b{1 << 20, 1 << 20, -1, -1};
    const auto& px = host::framebuffer().pixels;
    const int w = window_width();
    for (size_t i = 0; i < px.size(); ++i)
      if (px[i] == c) {
        const int x = int(i % w), y = int(i / w);
        b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
      }
    return b.x2 < 0 ? Box{0, 0, -1, -1} : b;
  }
  static bool meets(const Box& a, const OBJECTDATA& o) {
    return a.x2 >= 0 && a.x1 <= o.X2 && o.X1 <= a.x2 && a.y1 <= o.Y2 && o.Y1 <= a.y2;
  }
  // A classic button with these edges.
  static void button(const std::string& name, int x1, int y1, int x2, int y2) {
    create_object(name, "BUTTONC", "", "", "", "", x1, y1, x2, 0);
    OBJECTDATA* o = object_slot(find_object(name));
    o->X2 = x2;
    o->Y2 = y2;
  }
};

TEST_F(BottomPictures, TheyStandAtTheCornerOrWhereNoObjectStands) {
  const int w = window_width(), h = window_height();
  struct Case {
    const char* what;
    std::vector<Box> buttons;  // created as classic buttons with these edges
    bool bottom_edge;          // both still end at the window's bottom
  };
  const std::vector<Case> cases = {
      {"an empty screen: the corner", {}, true},
      {"a button row over the corner: left of it", {{300, h - 30, w - 6, h - 7}}, true},
      {"buttons along the whole bottom: above them", {{0, h - 30, w - 1, h - 1}}, false},
  };
  const Colour uk = 0x112233;
  // The flag drawn where the toolkit's start puts it: 40 left of and 20
  // above the corner.
  draw_picture("uk", w - 40, h - 20);
  const Box corner = where(uk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    bottom_pictures_reset();
    fill_rectangle(0, 0, w, h, kBackground, kBackground);
    for (size_t i = 0; i < c.buttons.size(); ++i)
      button("b" + std::to_string(i), c.buttons[i].x1, c.buttons[i].y1, c.buttons[i].x2, c.buttons[i].y2);
    draw_language_flag("ENGLISH");
    draw_modifier_keys(1, true, false, false, "k");
    const Box flag = where(uk), shift = where(kShiftPic);
    ASSERT_GE(flag.x2, 0) << "the flag shows";
    ASSERT_GE(shift.x2, 0) << "the row shows";
    if (c.buttons.empty()) {
      EXPECT_EQ(flag.x1, corner.x1);
      EXPECT_EQ(flag.y1, corner.y1);
      EXPECT_EQ(shift.y1, corner.y1 + 3);
    }
    for (int i = 1; i <= object_count(); ++i) {
      EXPECT_FALSE(meets(flag, object_data(i))) << "the flag on " << object_data(i).NAME;
      EXPECT_FALSE(meets(shift, object_data(i))) << "the row on " << object_data(i).NAME;
    }
    EXPECT_LT(shift.x2, flag.x1) << "the row stands left of the flag";
    EXPECT_EQ(flag.y1 == corner.y1, c.bottom_edge);
  }
}

TEST_F(BottomPictures, NoPlaceShowsNothing) {
  create_object("all", "BORDER", "", "", "", "", 0, 0, window_width() - 1, window_height() - 1);
  const auto before = host::framebuffer().pixels;
  draw_language_flag("GREEK");
  draw_modifier_keys(1, true, true, true, "k");
  EXPECT_TRUE(host::framebuffer().pixels == before);
}

TEST_F(BottomPictures, TakingTheRowAwayPutsBackWhatItCovered) {
  // A pattern under the row's place, as a frame's edge would be.
  for (int x = 0; x < window_width(); x += 3) draw_line(x, window_height() - 12, x, window_height(), 0x00FF00);
  const auto before = host::framebuffer().pixels;
  draw_modifier_keys(1, true, false, false, "k");
  draw_modifier_keys(1, true, true, false, "k");  // shown again over itself
  EXPECT_FALSE(host::framebuffer().pixels == before);
  draw_modifier_keys(-1, true, true, false, "");
  EXPECT_TRUE(host::framebuffer().pixels == before);
  // A row left by a typed key goes when the screen is drawn again.
  draw_modifier_keys(1, true, false, false, "k");
  draw_all_objects();
  draw_language_flag("none");
  EXPECT_EQ(where(kShiftPic).x2, -1);
  EXPECT_EQ(where(kPlus).x2, -1);
}

TEST_F(BottomPictures, AKeyTooWideForTheRowIsLeftOut) {
  auto row = [&](const std::string& key) {
    bottom_pictures_reset();
    fill_rectangle(0, 0, window_width(), window_height(), kBackground, kBackground);
    draw_modifier_keys(1, true, false, false, key);
    return host::framebuffer().pixels;
  };
  EXPECT_TRUE(row("BACKSPACE") == row(""));
  EXPECT_TRUE(row("a pasted text") == row(""));
  EXPECT_FALSE(row("k") == row(""));
}

}  // namespace
