/*
 * Holds the single ToolkitState at file scope; toolkit_state returns a reference to it and
 * reset_turn_state puts the per-screen fields back.
 */
#include "gui/toolkit_state.h"

namespace {
ToolkitState state;
}

ToolkitState& toolkit_state() { return state; }

void reset_turn_state() {
  state.focused_object = 0;
  state.framed_object = 0;
  state.hovered_object = 0;
  state.previous_hovered_object = 0;
  state.activated_object = 0;
  state.active_window_name.clear();
  state.key_input_enabled = true;
  state.textbox_auto_advance = false;
  state.minimize_control_created = false;
  state.column_list_length = 0;
}
