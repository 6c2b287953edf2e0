// KavroGUI: the state that the object table and the event turn share.
//
// Object indices name slots 1..250 of the object table; 0 means none. A new
// screen (reset_objects) clears all of it with reset_turn_state; nothing else
// here is touched by the table apart from the focus that create_object hands
// to the first object of a screen and the minimise switch it sets when it
// adds the "wnd_minimize" control.
#pragma once
#include <cstdint>
#include <string>

struct ToolkitState {
  std::int32_t focused_object = 0;           // keyboard focus
  std::int32_t framed_object = 0;            // the object the focus frame was last drawn around
  std::int32_t activated_object = 0;         // the object activated last
  std::int32_t hovered_object = 0;           // under the pointer at the last move
  std::int32_t previous_hovered_object = 0;  // the hover mark
  std::string active_window_name;            // NAME of the active WINDOW, '' when none
  bool key_input_enabled = false;            // keys are read only while on; off until a first screen
  bool textbox_auto_advance = false;         // focus moves on after a text-box edit
  bool minimize_control_created = false;     // a "wnd_minimize" control exists on this screen
  std::int32_t column_list_length = 0;       // entries of a column list examined, less one
};

// The one body of shared state.
ToolkitState& toolkit_state();

// What a new screen clears: indices (the framed object too) to 0, the active window '', key input
// on, auto-advance and the minimise switch off, the column list length 0.
void reset_turn_state();
