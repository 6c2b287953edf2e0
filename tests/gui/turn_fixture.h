// A screen for the event turn: the synthetic skin, the pointer resting over
// nothing, the screen saver out of the way, and a screen loop that runs
// gui_event_turn while the input script lasts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/start.h"
#include "gui/toolkit_state.h"
#include "gui_fixture.h"
#include "host/clock.h"
#include "host/display.h"

class TurnFixture : public GuiFixture {
 protected:
  static constexpr int kRestX = 630, kRestY = 470;  // over no object

  void SetUp() override {
    GuiFixture::SetUp();
    drain();  // the new window's activation and show
    event_turn_reset();
    keyboard_module_reset();
    set_keyboard_language("english");
    set_screensaver_time(0xFFFFFFFFu);
    set_keyboard_field_mode(true);
    set_gui_parameter(1, 2);
    set_gui_parameter(4, 10);
    set_mouse_position(kRestX, kRestY);
    set_last_mouse_x(kRestX);
    set_last_mouse_y(kRestY);
  }

  // The modifier pictures ("+", SHIFT, CONTROL, ALT), each of its own
  // colour, for the editors and the row that shows them.
  static constexpr Colour kPlus = 0x0A0B0C, kShiftPic = 0x1A1B1C, kControlPic = 0x2A2B2C, kAltPic = 0x3A3B3C;
  static void add_modifier_pictures() {
    add_picture("guiplus", 400, 1, 5, 6, kPlus);
    add_picture("guishift", 410, 1, 9, 6, kShiftPic);
    add_picture("guicontrol", 425, 1, 11, 6, kControlPic);
    add_picture("guialt", 440, 1, 7, 6, kAltPic);
  }

  // One VALUE as the screen loop sees it between turns, and how long the
  // turn that produced it took (virtual ms).
  struct Seen {
    std::string value;
    std::uint64_t turn_ms;
  };

  // Runs the screen loop until the script's last command has come (a key
  // of no name, code 135, marks the end), then while messages wait and three
  // turns more, noting every change of the watched object's VALUE. The close
  // that ends a headless script comes long after the last command.
  static constexpr int kEndMark = 135;
  std::vector<Seen> run_watch(const std::string& script, const std::string& watch, int max_turns = 20000) {
    host::async_key_state(kEndMark);  // clears the latch
    host::headless::set_script(script + "\nkey " + std::to_string(kEndMark) + "\nwait 100000\n");
    std::vector<Seen> seen;
    longest_turn_ms_ = longest_turn_end_ = 0;
    auto note = [&](std::uint64_t ms) {
      if (watch.empty()) return;
      const std::string v = object_value(watch);
      if (seen.empty() || seen.back().value != v) seen.push_back({v, ms});
    };
    note(0);
    auto turn = [&] {
      const std::uint64_t t0 = host::now_ms();
      gui_event_turn();
      const std::uint64_t ms = host::now_ms() - t0;
      if (ms > longest_turn_ms_) longest_turn_ms_ = ms, longest_turn_end_ = host::now_ms();
      note(ms);
    };
    int n = 0;
    while (!(host::async_key_state(kEndMark) & 1) && n++ < max_turns) turn();
    while (host::message_waiting() && n++ < max_turns) turn();
    for (int i = 0; i < 3; ++i) turn();
    turns_run_ = n + 3;
    return seen;
  }
  std::vector<std::string> run(const std::string& script, const std::string& watch = "") {
    std::vector<std::string> values;
    for (const Seen& s : run_watch(script, watch)) values.push_back(s.value);
    return values;
  }

  static const OBJECTDATA& obj(const std::string& name) { return object_data(find_object(name)); }
  // A point inside the object, two pixels in from its top left corner.
  static std::string at(const std::string& name, int dx = 2, int dy = 2) {
    const OBJECTDATA& o = obj(name);
    return std::to_string(o.X1 + dx) + " " + std::to_string(o.Y1 + dy);
  }
  static std::string click(const std::string& name) { return "click " + at(name) + "\n"; }
  static std::string move_to(const std::string& name) { return "move " + at(name) + "\n"; }

  static Colour pixel(int x, int y) { return get_pixel(x, y); }
  static Colour dot() { return get_pixel(window_width() - 6, window_height() - 6); }
  // How many pixels of the window have the colour inside x1..x2, y1..y2.
  static int count_colour(Colour c, int x1 = 0, int y1 = 0, int x2 = 1 << 20, int y2 = 1 << 20) {
    const host::Surface& s = host::framebuffer();
    int n = 0;
    for (int y = std::max(0, y1); y <= std::min(s.height - 1, y2); ++y)
      for (int x = std::max(0, x1); x <= std::min(s.width - 1, x2); ++x)
        if (s.get(x, y) == c) ++n;
    return n;
  }
  static bool transcript_has(const std::string& needle) {
    for (const auto& l : host::transcript_lines())
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }

  int turns_run_ = 0;
  // The longest turn of the last run and the clock when it ended.
  std::uint64_t longest_turn_ms_ = 0, longest_turn_end_ = 0;
};
