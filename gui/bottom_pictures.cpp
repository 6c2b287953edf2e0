#include "gui/bottom_pictures.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/objects.h"
#include "pictures/picture_queries.h"
#include "platform/kavrounit.h"

namespace {

// Half-open rectangles, in 64 bits: object edges may be anywhere.
struct Area {
  std::int64_t x1, y1, x2, y2;
  bool meets(const Area& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
};

// Pixels kept clear around every object: its focus frame and the edges its
// painter draws just outside its box.
constexpr std::int64_t kMargin = 3;

std::int64_t sizex(const char* name) { return picture_attribute(name, "sizex"); }
std::int64_t sizey(const char* name) { return picture_attribute(name, "sizey"); }

// The areas that the screen's objects draw on. Data, windows (a window is
// the frame everything else stands on) and layers (invisible hit areas) draw
// nothing of their own there.
std::vector<Area> object_areas() {
  std::vector<Area> out;
  for (int i = 1; i <= object_count(); ++i) {
    const OBJECTDATA& o = object_data(i);
    if (o.KIND <= KIND_LAYER || o.KIND > KIND_LAST) continue;
    std::int64_t x1 = std::min(o.X1, o.X2), x2 = std::max(o.X1, o.X2);
    std::int64_t y1 = std::min(o.Y1, o.Y2), y2 = std::max(o.Y1, o.Y2);
    if (o.KIND == KIND_BORDER) y1 -= text_height("A") / 2;  // the title stands on the top edge
    if (o.KIND == KIND_DROPDOWN) y2 = std::max<std::int64_t>(y2, std::int64_t(o.Y1) + sizey("btncmain") + 3);
    out.push_back({x1 - kMargin, y1 - kMargin, x2 + 1 + kMargin, y2 + 1 + kMargin});
  }
  return out;
}

struct Kept {
  bool shown = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::vector<Colour> under, drawn;
};
Kept kept[2];

Kept& kept_for(BottomPicture which) { return kept[which == BottomPicture::flag ? 0 : 1]; }

void read_area(const Kept& k, std::vector<Colour>& into) {
  into.clear();
  for (int y = k.y1; y < k.y2; ++y)
    for (int x = k.x1; x < k.x2; ++x) into.push_back(get_pixel(x, y));
}

bool still_as_drawn(const Kept& k) {
  size_t i = 0;
  for (int y = k.y1; y < k.y2; ++y)
    for (int x = k.x1; x < k.x2; ++x)
      if (i >= k.drawn.size() || get_pixel(x, y) != k.drawn[i++]) return false;
  return i == k.drawn.size();
}

}  // namespace

int modifier_key_room() { return text_width("W"); }

int modifier_row_room() {
  const std::int64_t room = 4 * sizex("guiplus") + sizex("guicontrol") + sizex("guishift") + sizex("guialt") + 10 +
                            modifier_key_room();
  return int(std::clamp<std::int64_t>(room, 0, 4096));
}

BottomCorner bottom_corner(int left, int top, int right, int bottom, bool beside_flag) {
  const std::int64_t w = window_width(), h = window_height();
  std::vector<Area> areas = object_areas();
  const Kept& flag = kept_for(BottomPicture::flag);
  if (beside_flag && flag.shown) areas.push_back({flag.x1, flag.y1, flag.x2, flag.y2});
  // Corners: the window's own, and those that put the picture just left of
  // or just above an object, tried from the bottom up and from the right to
  // the left.
  std::vector<std::int64_t> xs{w}, ys{h};
  for (const Area& a : areas) {
    if (a.x1 - right < w) xs.push_back(a.x1 - right);
    if (a.y1 - bottom < h) ys.push_back(a.y1 - bottom);
  }
  auto descending = [](std::vector<std::int64_t>& v) {
    std::sort(v.begin(), v.end(), std::greater<>());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  descending(xs);
  descending(ys);
  for (std::int64_t y : ys) {
    if (y + top < 0) break;
    for (std::int64_t x : xs) {
      if (x + left < 0) break;
      const Area picture{x + left, y + top, x + right, y + bottom};
      if (std::none_of(areas.begin(), areas.end(), [&](const Area& a) { return a.meets(picture); }))
        return {true, int(x), int(y)};
    }
  }
  return {};
}

void take_away_bottom_picture(BottomPicture which) {
  Kept& k = kept_for(which);
  if (k.shown && still_as_drawn(k)) {
    size_t i = 0;
    for (int y = k.y1; y < k.y2; ++y)
      for (int x = k.x1; x < k.x2; ++x) put_pixel(x, y, k.under[i++]);
  }
  k.shown = false;
}

void show_bottom_picture(BottomPicture which, int x1, int y1, int x2, int y2, const std::function<void()>& draw) {
  take_away_bottom_picture(which);
  Kept& k = kept_for(which);
  k.x1 = std::max(x1, 0);
  k.y1 = std::max(y1, 0);
  k.x2 = std::max(k.x1, std::min(x2, window_width()));
  k.y2 = std::max(k.y1, std::min(y2, window_height()));
  read_area(k, k.under);
  draw();
  read_area(k, k.drawn);
  k.shown = true;
}

void bottom_pictures_reset() {
  for (Kept& k : kept) k = Kept();
}
