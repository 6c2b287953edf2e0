#include "contacts/screens.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "contacts/program_folder.h"
#include "gui/flash.h"
#include "gui/objects.h"
#include "gui/painters.h"
#include "gui/toolkit_state.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

struct Frame {
  std::string title;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct State {
  // Flash files whose save failed since they were last deleted.
  std::set<std::string> failed;
  // Per flash file, the password boxes' typed texts (NAME, VALUE) of its
  // last save.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> passwords;
  Frame ready_frame;
};

State s;

// Flash file names are compared as the file system of the system compares
// them: without regard to ASCII case.
std::string key_of(const std::string& file_name) {
  std::string k = file_name;
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

}  // namespace

void draw_screen_frame(const std::string& title, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2) {
  reset_objects(0);
  create_object("main_window", "window", title, "", "", "", x1, y1, x2, y2);
  draw_all_objects();
  delete_object("main_window", "NAME");
}

void draw_ready_frame(const std::string& title, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
  s.ready_frame = Frame{title, x1, y1, x2, y2};
  draw_screen_frame(title, x1, y1, x2, y2);
  save_flash_file(WINDOW_READY_FILE);
}

bool back_to_ready_frame() {
  if (read_flash_file(WINDOW_READY_FILE)) return true;
  const Frame& f = s.ready_frame;
  draw_screen_frame(f.title, f.x1, f.y1, f.x2, f.y2);
  return false;
}

void leave_ready_frame() { delete_flash_file(WINDOW_READY_FILE); }

bool save_flash_file(const std::string& file_name) {
  const std::string key = key_of(file_name);
  if (s.failed.count(key)) return false;

  // The typed text of every password box stays here, not in the file.
  std::vector<std::pair<std::string, std::string>> kept;
  for (int i = 1; i <= object_count(); ++i) {
    OBJECTDATA* o = object_slot(i);
    if (o && o->KIND == KIND_TEXTBOX_PASSWORD) {
      kept.emplace_back(o->NAME, o->VALUE);
      o->VALUE.clear();
    }
  }

  // Emptied first, so a file that cannot be written never keeps an older
  // table that could be read back for this one.
  FileHandle f = file_open_write(file_name, LinkAtName::replace);
  const bool emptied = f != nullptr && file_close(f);
  flash_objects(file_name);
  const bool written = emptied && file_byte_size(file_name) > 0;

  size_t k = 0;
  for (int i = 1; i <= object_count() && k < kept.size(); ++i) {
    OBJECTDATA* o = object_slot(i);
    if (o && o->KIND == KIND_TEXTBOX_PASSWORD) o->VALUE = kept[k++].second;
  }
  s.passwords[key] = std::move(kept);

  if (!written) {
    s.failed.insert(key);
    // The toolkit's box about it has deactivated and reactivated the window.
    drop_redraw_request();
  }
  return written;
}

bool read_flash_file(const std::string& file_name) {
  const std::string key = key_of(file_name);
  if (s.failed.count(key)) return false;
  if (!deflash_objects(file_name)) return false;
  auto it = s.passwords.find(key);
  if (it != s.passwords.end()) {
    for (const auto& [name, value] : it->second) {
      OBJECTDATA* o = object_slot(find_object(name));
      if (o && o->KIND == KIND_TEXTBOX_PASSWORD) o->VALUE = value;
    }
  }
  return true;
}

void delete_flash_file(const std::string& file_name) {
  const std::string key = key_of(file_name);
  s.failed.erase(key);
  s.passwords.erase(key);
  if (file_is_file(file_name)) erase_file(file_name);
}

void drop_redraw_request() { (void)redraw_requested(); }

std::int32_t last_x1() { return object_x1(last_created_object_name()); }
std::int32_t last_y1() { return object_y1(last_created_object_name()); }
std::int32_t last_x2() { return object_x2(last_created_object_name()); }
std::int32_t last_y2() { return object_y2(last_created_object_name()); }

void screens_reset() { s = State{}; }

// ---------------------------------------------------------------- what was typed

namespace {
// The kinds whose VALUE is what the user put in.
bool holds_input(std::int32_t kind) {
  return kind == KIND_TEXTBOX || kind == KIND_TEXTBOX_PASSWORD || kind == KIND_DROPDOWN;
}
}  // namespace

HeldInput hold_input() {
  HeldInput held;
  for (int i = 1; i <= object_count(); ++i) {
    const OBJECTDATA& o = object_data(i);
    if (!o.NAME.empty() && holds_input(o.KIND)) held.values.emplace_back(o.NAME, o.VALUE);
  }
  const ToolkitState& st = toolkit_state();
  if (st.focused_object >= 1 && st.focused_object <= object_count()) {
    held.focused = object_data(st.focused_object).NAME;
    held.framed = st.framed_object == st.focused_object;
  }
  return held;
}

void put_back_values(const HeldInput& held) {
  for (const auto& [name, value] : held.values) {
    const int i = find_object(name);
    if (i >= 1 && holds_input(object_data(i).KIND)) set_object_property(name, "VALUE", value, 0);
  }
}

void put_back_focus(const HeldInput& held) {
  if (held.focused.empty()) return;
  const int i = find_object(held.focused);
  if (i < 1) return;
  ToolkitState& st = toolkit_state();
  if (st.framed_object != 0) erase_focus_frame();
  st.framed_object = 0;
  st.focused_object = i;
  if (held.framed) {
    draw_focus_frame();
    st.framed_object = i;
  }
}
