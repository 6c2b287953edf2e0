// KavroGUI: the object table.
//
// Every screen is a set of named objects in one fixed table of 250 slots.
// Programs find objects by NAME (ASCII case ignored; the last match wins),
// read and change their VALUEs, and remove them by NAME or by owning window.
// Beside the table lies the hit map, one cell per window pixel, that names
// the object painted there last; a generation base added to every stored
// index lets a new screen start without clearing the map.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kavrounit.h"

constexpr int OBJECT_SLOTS = 250;
constexpr int HIT_MAP_WIDTH = 2048;
constexpr int HIT_MAP_HEIGHT = 1068;

// Kind codes (from TYPE at creation).
enum ObjectKind : std::int32_t {
  KIND_DATA = 0,
  KIND_WINDOW = 1,
  KIND_LAYER = 2,
  KIND_TEXTBOX = 3,
  KIND_COMMENT = 4,
  KIND_LABEL = 5,
  KIND_PROGRESSBAR = 6,
  KIND_CHECKBOXL = 7,
  KIND_CHECKBOX = 8,
  KIND_BUTTON = 9,
  KIND_BUTTONC = 10,
  KIND_BUTTONL = 11,
  KIND_ICON = 12,
  KIND_TEXTBOX_PASSWORD = 13,
  KIND_BUTTONRUX = 14,
  KIND_BORDER = 15,
  KIND_DROPDOWN = 16,
  KIND_MAINWINDOWMOVE = 17,
};
constexpr std::int32_t KIND_LAST = 17;

// One object: eight texts and six integers, in the order of the flash file.
struct OBJECTDATA {
  std::string NAME;
  std::string TYPE;
  std::string VALUE;
  std::string SOUND;
  std::string CURSOR;
  std::string EXTRA1;
  std::string OWNINGWINDOW;
  std::string ICONLABEL;
  std::int32_t X1 = 0;
  std::int32_t Y1 = 0;
  std::int32_t X2 = 0;
  std::int32_t Y2 = 0;
  std::int32_t EXTRA2 = 0;
  std::int32_t KIND = 0;
};

// ---------------------------------------------------------------- the table
void create_object(const std::string& name, const std::string& type, const std::string& value,
                   const std::string& owning_window, const std::string& sound, const std::string& cursor,
                   std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Appends a slot named NAME and answers the new count; 0 when the table is
// full (the object is refused).
int append_object_name(const std::string& name);
bool delete_object(std::string_view text, std::string_view key);
int find_object(std::string_view name);
std::string object_value(std::string_view name);
std::int32_t object_geometry(std::string_view name, std::string_view key);
std::int32_t object_x1(std::string_view name);
std::int32_t object_y1(std::string_view name);
std::int32_t object_x2(std::string_view name);
std::int32_t object_y2(std::string_view name);
std::string set_object_property(std::string_view name, std::string_view key, const std::string& text,
                                std::int32_t number);
std::string get_object_property(std::string_view name, std::string_view key);
void set_button_state(std::string_view name, int state);
bool exit_requested();
void clear_exit_request();
std::string last_created_object_name();
std::string activated_object_name();
void clear_activated_object();
int object_count();
std::string object_name_by_index(int index);
std::int32_t object_kind_code(std::string_view kind_name);
void set_comment_colour(Colour colour, std::string_view kind);
void reset_objects(int mode);
void copy_object_memory(int from, int to, int n);
void swap_objects(int a, int b);
void show_object_list();

// ---------------------------------------------------------------- hit map
int object_at_point(int x, int y);
void paint_object_hit_area(int index);
void erase_object_hit_area(int index);
void show_hit_map();
std::int32_t generation_base();
// The raw cell for window pixel (x, y); 0 outside the map.
std::int32_t hit_map_cell(int x, int y);

// ---------------------------------------------------------------- slots
// Slot index for 0..250 (slot 0 is never created and stays empty); an empty
// record for any other index.
const OBJECTDATA& object_data(int index);
// The slot to change in place, for 1..250; null otherwise. Changing edges
// does not update the hit map.
OBJECTDATA* object_slot(int index);
// The index that create_object made last (a window, not its controls).
int last_created_object();
// Puts the given objects into slots 1..n (n at most 250, the rest is
// dropped), sets the count to n and paints every one into the hit map, in
// slot order. The flash reader uses it after a new screen has begun.
void restore_object_slots(const std::vector<OBJECTDATA>& objects);
