// KavroGUI: toolkit start, environment and skin.
//
// start_gui finds the resources folder, reads "enviroment.nfo", picks the
// skin, reads its "colours.dat" and "metrics.dat", packs the 42 skin pictures
// into picture_memory, takes over the clipboard's text and, when parameter 8
// is on, shapes the window. Beside it live what the rest of the toolkit reads
// from that start: the colour table, the text-box line width, the toolkit
// parameters, the setting-line parser, the GUI cursor names, the toolkit
// clipboard and a few small services.
//
// The three settings files are read line by line, lines ending in CR LF,
// LF or CR; a line past 64 KiB or a file past 1 MiB ends the reading there.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kavrounit.h"

// ---------------------------------------------------------------- start
std::string start_gui(const std::string& skin);
std::string find_resources_folder();
void load_colours();
void load_metrics();
void cache_title_piece_sizes();

// The resources folder found at start (ending in a backslash), '' before.
std::string resources_folder();
// The skin named in "enviroment.nfo" ('' until it names one).
std::string configured_skin();

// The ten candidates of the resources folder search, in order. Candidate 1
// is the current folder + "Resources\" (or what enviroment_path set); the
// others are the places where an installed copy lives on this system.
std::string resources_candidate(int k);

// ---------------------------------------------------------------- colours
// Entries 1..18; 0 outside.
Colour gui_colour(int k);
void set_gui_colour(int k, Colour c);
std::int32_t textbox_size();

// ---------------------------------------------------------------- setting line
// Cuts the line at "(" "," "." ")" into tokens 1..25 and reads each as a
// whole number; returns 1 + the number of separators scanned.
int parse_setting_line(std::string_view line);
// Token k (1..25) of the last parse and its value; '' and 0 outside.
std::string setting_token(int k);
std::int32_t setting_value(int k);

// ---------------------------------------------------------------- parameters
void set_gui_parameter(int n, std::int32_t value);
std::int32_t get_gui_parameter(int n);
void clear_transparent_regions_flag();
bool old_style_buttons();
std::uint32_t screensaver_time();  // ms
void set_screensaver_time(std::uint32_t ms);
bool keyboard_field_mode();
void set_keyboard_field_mode(bool on);
std::int32_t drag_poll_interval();  // ms
void set_textbox_auto_advance(int mode);

// ---------------------------------------------------------------- cursors
std::string cursor_file_for_name(std::string_view name);
void apply_cursor_file(const std::string& file);
std::string store_cursor_file(std::string_view name);
std::string current_cursor_file();
void set_current_cursor_file(const std::string& file);

// ---------------------------------------------------------------- services
void draw_language_flag(std::string_view language);
void set_gui_clipboard(const std::string& text);
std::string get_gui_clipboard();
void export_gui_clipboard();
bool gui_file_exists(std::string_view path);
std::string gui_version();
std::int32_t scale_to_window_width(std::int32_t a, std::int32_t b);
std::int32_t scale_to_window_height(std::int32_t a, std::int32_t b);
void draw_background(int kind);
void check_sound_codec();
void write_session_log();

// The start module's state back to its program-start values (tests).
void start_module_reset();
