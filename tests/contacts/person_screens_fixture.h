// A program folder for the tests of the person screens and the search: the
// shipped program folder (skin, Art) copied into a temporary folder with an
// empty "Database" and an empty persons index, the headless window, the
// toolkit started on the real skin, and helpers that run one blocking screen
// on an input script.
//
// A screen runs until the script has run out: the window is then closed from
// outside, the program's end becomes a ProgramEnded exception, and the test
// reads what the screen left in the object table, on disk and in the
// transcript. The window is opened again for the next run.
#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backup_fixture.h"
#include "contacts/fields.h"
#include "contacts/person_index.h"
#include "contacts/person_screens.h"
#include "contacts/person_search.h"
#include "contacts/persons.h"
#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/start.h"
#include "host/cp1253.h"
#include "host/display.h"
#include "pictures/picture_table.h"

namespace screens_test {

using namespace backup_test;

// Code page 1253 bytes of a UTF-8 text, and back.
inline std::string cp(const std::string& utf8) { return host::utf8_to_cp1253(utf8); }
inline std::string utf8(const std::string& cp1253) { return host::cp1253_to_utf8(cp1253); }

inline std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

struct Box {
  int x1, y1, x2, y2;
};

class ScreensTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    fs::copy(fs::path(TELDRUM_SOURCE_DIR) / "data", folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::create_directories(folder / "Database");
    write_bytes(folder / "Database" / "map.map", "");
    write_bytes(folder / "database.dat", "0\r\n");
    init_field_splitter();
    init_person_record();
    person_index_reset();
    init_person_search();
    init_person_windows_unit();
    set_custom_field_count(0);
    reopen();
    reset_pictures();
    reset_objects(0);
    start_gui("default");
  }
  void TearDown() override {
    reset_objects(0);
    set_search_silent(false);
    set_custom_field_count(0);
    final_person_record();
    person_index_reset();
    init_field_splitter();
    ProgramFolderTest::TearDown();
  }

  // A fresh headless window with the program's settings.
  void reopen() {
    window_module_reset();
    host::headless::reset();
    host::set_exit_hook([](int code) { throw ProgramEnded{code}; });
    open_graphics_window("Teldrum", 640, 480, 0);
    while (pump_step_nonblocking()) {
    }
    keyboard_module_reset();
    event_turn_reset();
    set_font("arial", "greek", 15, 0, 0, 0);
    set_keyboard_language("Greek");
    set_screensaver_time(0xFFFFFFFFu);
    set_gui_parameter(1, 1);
    set_gui_parameter(4, 2);
    set_mouse_position(639, 479);
    set_last_mouse_x(639);
    set_last_mouse_y(479);
  }

  // Runs the screen on the script. True when the script's end closed the
  // window (the screen was still running); false when the screen returned.
  bool run(const std::string& script, const std::function<void()>& screen) {
    host::headless::set_script(script);
    bool ended = false;
    try {
      screen();
    } catch (const ProgramEnded&) {
      ended = true;
    }
    last_transcript_ = host::transcript_lines();
    last_frame_ = host::framebuffer().pixels;
    reopen();
    host::transcript_clear();
    return ended;
  }
  const std::vector<std::string>& transcript() const { return last_transcript_; }
  std::vector<std::string> transcript_lines_starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : last_transcript_)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::vector<std::string> boxes_seen() const { return transcript_lines_starting("box "); }

  // ------------------------------------------------------------ objects
 public:
  static Box box(const std::string& name) {
    const OBJECTDATA& o = object_data(find_object(name));
    return {o.X1, o.Y1, o.X2, o.Y2};
  }
  static bool exists(const std::string& name) { return find_object(name) > 0; }
  // Script lines that click inside the object, a few pixels in from its top
  // left corner.
  static std::string click(const std::string& name) {
    const Box b = box(name);
    return "click " + std::to_string(b.x1 + 4) + " " + std::to_string(b.y1 + 4) + "\nwait 50\n";
  }
  static std::string click_at(const Box& b) {
    return "click " + std::to_string(b.x1 + 4) + " " + std::to_string(b.y1 + 4) + "\nwait 50\n";
  }
  // Edits a text box: click, the script's key lines, ENTER.
  static std::string edit_into(const Box& b, const std::string& key_lines) {
    return click_at(b) + "wait 100\n" + key_lines + "\nkey ENTER\nwait 100\n";
  }
  // Types the text (keys in US positions) into a text box.
  static std::string type_into(const Box& b, const std::string& text) { return edit_into(b, "type " + text); }
  // Every object's edges, by NAME.
  static std::map<std::string, Box> layout() {
    std::map<std::string, Box> out;
    for (int i = 1; i <= object_count(); ++i) {
      const OBJECTDATA& o = object_data(i);
      if (!o.NAME.empty()) out[o.NAME] = {o.X1, o.Y1, o.X2, o.Y2};
    }
    return out;
  }
  // The names of the objects that do not lie wholly inside the window.
  static std::vector<std::string> outside_window() {
    std::vector<std::string> out;
    for (int i = 1; i <= object_count(); ++i) {
      const OBJECTDATA& o = object_data(i);
      if (o.NAME.empty()) continue;
      if (o.X1 < 0 || o.Y1 < 0 || o.X2 > 639 || o.Y2 > 479) out.push_back(utf8(o.NAME));
    }
    return out;
  }

  // ------------------------------------------------------------ persons
 protected:
  // A person file as the writer of the program writes it.
  void put_person(const std::string& file, const std::vector<std::string>& lines_utf8) const {
    std::vector<std::string> lines;
    for (const std::string& l : lines_utf8) lines.push_back(cp(l));
    write_bytes(folder / "Database" / file, crlf(lines));
  }
  void put_index(const std::vector<std::string>& files) const {
    write_bytes(folder / "Database" / "map.map", crlf(files));
  }
  std::string database(const std::string& file) const { return read_bytes(folder / "Database" / file); }
  bool in_database(const std::string& file) const { return fs::exists(folder / "Database" / file); }

  void set_categories(const std::vector<std::string>& names_utf8) {
    set_custom_field_count(static_cast<int>(names_utf8.size()));
    for (size_t i = 0; i < names_utf8.size(); ++i) set_custom_category(static_cast<int>(i + 1), cp(names_utf8[i]));
  }

  // The window's pixels as the last run left them.
  const std::vector<Colour>& last_frame() const { return last_frame_; }

  std::vector<std::string> last_transcript_;
  std::vector<Colour> last_frame_;
};

}  // namespace screens_test
