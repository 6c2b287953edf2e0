// kavrounit: the platform layer. The one graphics window and its message
// pumps, polled mouse and keyboard, drawing on the window, message boxes,
// system services and the keyboard.
//
// Texts are single-byte code page 1253 strings; positions are window pixels.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/surface.h"

using Colour = std::uint32_t;  // 0x00BBGGRR

constexpr int MOUSE_NOTHING = 123;
constexpr int NO_KEY = 608265;

// ---------------------------------------------------------------- window
// Starts the display, before a program reads or writes anything: without
// one (no X display, and no TELDRUM_BACKEND=headless) it says so in one line
// on standard error and ends the program with exit code 1. Opening the
// window starts it too.
void start_display();
int open_graphics_window(const std::string& name, int width, int height, int style);
bool register_graphics_class();
bool create_window();
// The style bits and extended style the window was created with, and
// whether its class paints a background.
std::uint32_t window_style_bits();
std::uint32_t window_extended_style();
bool window_class_has_brush();
void close_graphics_window();
// The window handle: non-zero while the window exists.
std::uintptr_t window_handle();
// The window's device context: its surface is the window's picture.
host::DC* window_dc();
void move_window(int x, int y);
// While on, the pointer's moves and buttons anywhere on the screen come to
// the window (a press outside it too).
void set_mouse_capture(bool on);
int window_x();
int window_y();
void set_window_topmost(bool on);
void request_full_redraw();
bool redraw_requested();
void set_mouse_cursor(const std::string& name);
void reset_mouse_buttons();
int read_mouse_button(int button);
void flush_mouse_button(int button);
int mouse_x();
int mouse_y();
void set_mouse_position(int x, int y);
void refresh_window();
void pump_one_message();
void dispatch_messages(int count);
void begin_window_paint();
void end_window_paint();
// message as the host numbers it (Windows message numbers)
std::intptr_t window_procedure(std::uintptr_t window, std::uint32_t message, std::uintptr_t wparam,
                               std::intptr_t lparam);
// The shared message record's steps, also used by the keyboard routines.
bool pump_step_nonblocking();  // PeekMessage + dispatch; true when one was taken
void pump_step_blocking();     // GetMessage + dispatch
// Module state the keyboard routines and tests reach.
int last_key_down_slot();
void set_last_key_down_slot(int code);
int mouse_button_state(int button);  // 1 left, 2 middle, 3 right; raw state
void set_window_minimised_state(bool minimised);  // used by the toolkit's minimise control
void minimize_graphics_window();
bool window_closing();
// A close from outside (the window's close by the window system, Alt+F4,
// SIGTERM, SIGHUP, SIGINT) ends the program at once unless steps are set
// here: then they run in its place, wherever the program is (a box open
// included), as the program's own way of ending; they end the program.
// A close that comes while they run is taken by them.
void set_close_from_outside(std::function<void()> steps);
// Runs the steps for a close from outside: true when the close is taken
// (the steps are already under way), false when no steps are set or the
// steps came back, and the window is to close at once.
bool close_from_outside();
// Whether those steps run now.
bool close_steps_under_way();
// The program's own end has begun (its "Exit"): from now on a close from
// outside is taken by the steps under way, as during those of a close. A
// display that goes away still runs the steps again, from where they stood
// (they keep track of what they did).
void begin_close_steps();
// The window module's finalisation: its state back to zero (program end, tests).
void window_module_reset();

// ---------------------------------------------------------------- drawing
Colour make_colour(int red, int green, int blue);
int red_of(Colour c);
int green_of(Colour c);
int blue_of(Colour c);
std::string colour_to_hex(int red, int green, int blue);
void set_text_colour(Colour c);
Colour text_colour();
void set_draw_colour(Colour c);
Colour draw_colour();
void set_background_colour(Colour c);
Colour read_background_colour();
void set_background_mode(const std::string& mode);
int background_mode();

int window_width();
int window_height();
// The screen's size in pixels (the system metrics of the screen).
int system_screen_width();
int system_screen_height();
// The window takes the region's shape; null gives it its whole rectangle back.
void set_window_shape_region(const host::Region* region);
// Ends the program with the exit code (the one exit path).
[[noreturn]] void exit_program(int code);
void read_window_rect();
void update_client_rect();
void paint_desktop();

int text_width(std::string_view text);
int text_height(std::string_view text);
void set_text_cursor(int x, int y);
int text_cursor_x();
int text_cursor_y();
// Moves the text cursor down by dy without the window-edge test, as
// print_line does after a line: past the bottom, the next print_line
// starts again at the top.
void move_text_cursor_down(int dy);
void draw_text_at(int x, int y, std::string_view text);
void print_line(std::string_view text);
void print_centered(std::string_view text);

void set_line_style(int a, int b, int width);
int line_width();
void draw_line(int x1, int y1, int x2, int y2, Colour c);
void draw_line_in_draw_colour(int x1, int y1, int x2, int y2);
void draw_rectangle(int x1, int y1, int x2, int y2, Colour c);
void fill_rectangle(int x1, int y1, int x2, int y2, Colour border, Colour fill);
void fill_rectangle_lines(int x1, int y1, int x2, int y2, Colour border, Colour fill);
void draw_circle(int x, int y, int radius, Colour c);
void draw_circle_in_draw_colour(int x, int y, int radius);
void put_pixel(int x, int y, Colour c);
Colour get_pixel(int x, int y);
void clear_window();
void fill_window(Colour c);

void save_screen();
void restore_screen();
// True while nothing has been drawn in the window since the copy was saved
// or put back: only then does the copy still show what the window shows.
bool screen_copy_current();
void restore_screen_area(int x1, int y1, int x2, int y2);
void free_screen_copy();
// The screen copy's surface, or null before the first save_screen.
const host::Surface* screen_copy();
void set_font(const std::string& face, const std::string& charset, int height, int weight, int italic,
              int angle);
void choose_font();
void beep(int frequency, int milliseconds);
void set_window_caption(const std::string& text);
void open_file_demo();
bool outside_window(int x, int y);
// Forgets the window rectangle, text cursor and screen copy (window closing).
void reset_drawing_state();
void set_window_rect(int left, int top, int right, int bottom);
// The font record's face name and character set as set_font stored them.
std::string font_face_name();
int font_charset();

// ---------------------------------------------------------------- services
// The running program's name, that the shared layers' lines on standard
// error begin with; each program's main sets it once at its start
// ("Teldrum" until then).
void set_program_name(const std::string& name);
std::string message_box(const std::string& title, const std::string& text, const std::string& buttons,
                        const std::string& icon, const std::string& modality);
bool same_text(std::string_view a, std::string_view b);
std::string int_to_text(std::int32_t value);
std::string remove_character(std::string_view text, char c);
std::string to_c_string(std::string_view text);
void sort_texts(std::vector<std::string>& texts, int count);
std::string file_name_part(std::string_view path, std::string_view part);
bool copy_text_to_clipboard(std::string_view text);
std::string paste_text_from_clipboard();
// Runs the command line and waits for it; false when nothing could be
// started (no program for it on this machine, or it could not be executed).
bool run_and_wait(const std::string& command_line, bool hidden);
// Runs the command line and waits for it; exit_code is the program's exit
// code (0 when it could not be started). False when it could not be started.
// With `keeps_folder_hold` the program holds the folder that this process
// holds (file_hold_folder) until it ends, even when this process ends first,
// and it runs apart from the terminal's signals (a process group of its
// own), so a Ctrl+C meant for this process does not cut it.
// `stood_in`, when given, tells whether the program only counted as run:
// the headless backend recorded its start and ran nothing.
bool run_and_wait_for_exit_code(const std::string& command_line, bool hidden, int& exit_code,
                                bool keeps_folder_hold = false, bool* stood_in = nullptr);
// True when the program table finds the outside program on this machine.
bool program_available(std::string_view program);
// Plays the WAV file and returns at once; a new sound cuts the last one
// short. Nothing is reported when it cannot play, but for one line on
// standard error, once, when no sound device can be opened.
void play_sound_file(std::string_view file_name);
// Stops what is playing (program end, tests).
void stop_sound_file();
// Ends the program after a run-time error: the transcript's
// "runtime-error <code> <what>" line, then the exit path with the code.
[[noreturn]] void exit_program_after_run_time_error(int code, std::string_view what);
// Starts the command line without waiting; true when a program was
// started (found and executed), false when nothing could be started.
bool run_command(const std::string& command_line, const std::string& show);
int start_program(const std::string& program, const std::string& parameters, int show, bool wait);
void open_folder(const std::string& path);
void shutdown_computer();
void restart_computer();
void log_off_user();
bool set_privilege(const std::string& name, bool enable);
void get_date(std::uint16_t& day, std::uint16_t& day_of_week, std::uint16_t& month, std::uint16_t& year);
void get_time(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second, std::uint16_t& millisecond);
std::uint32_t tick_count();
void delay_ms(int milliseconds);
int is_slow_machine();
int clean_boot_mode();
std::string platform_version();
void show_platform_banner();
void free_console();
void write_elevation_manifest(const std::string& executable_name);
// The system's own screen saver and monitor power-off: on lets them come as
// the desktop has them set (so it is at start), off keeps them away while
// the program runs.
void set_system_screensaver_active(bool on);
bool system_screensaver_active();

// ---------------------------------------------------------------- keyboard
std::string key_name(int code);
std::string keyboard_language();
void set_keyboard_language(const std::string& word);
std::string system_keyboard_language();
std::string accent_first_letter(std::string_view text);
std::string greek_upper_case(std::string_view text);
void set_last_key(int code);
int last_key();
// Whether SHIFT was down when the key that poll_key or wait_key took last
// went down, as that key's own message tells (false when no key came).
bool last_key_shifted();
std::string poll_key();
std::string wait_key();
bool key_arrived();
bool key_is_down(int code);
void wait_for_key_named(const std::string& name);
std::string read_text_line();
// Called by the window procedure for every key-down it records; keeps typed
// keys pending, in order, until a key reader takes them.
// shifted: SHIFT was down when the key went down.
void keyboard_record_key_down(int code, bool shifted = false);
// Back to the state at program start: no language, no last key, nothing
// pending (tests).
void keyboard_module_reset();
