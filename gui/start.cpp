/*
 * Holds the toolkit's start-up settings and shared services in one StartState value, s, which the
 * other functions here read and write. start_gui finds the resources folder, enters the skin
 * folder, reads the colours and metrics, loads the 42 skin pictures into picture memory and
 * returns to the start folder. It must run before the painters use colours, pictures or cursor
 * files. parse_setting_line splits a line into a shared token table used by both the settings
 * readers and the drop-downs, so each call overwrites the tokens of the last. start_module_reset
 * puts every field back to its initial value.
 */
#include "gui/start.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "gui/bottom_pictures.h"
#include "gui/frame.h"
#include "gui/toolkit_state.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace {

constexpr int kTokens = 25;
constexpr unsigned kBoxInformation = 64;  // OK button, information icon
constexpr unsigned kBoxExclamation = 48;  // OK button, exclamation icon

// Where an installed copy of the resources lives on this system; candidate
// 1, the folder beside the start folder, comes first.
const char* const kInstalledResources[9] = {
    "/usr/local/share/teldrum/Resources\\", "/usr/share/teldrum/Resources\\",
    "/opt/teldrum/Resources\\",             "/usr/local/share/velmo/Resources\\",
    "/usr/share/velmo/Resources\\",         "/opt/velmo/Resources\\",
    "/opt/velmo/Resources\\",               "/opt/velmo/Resources\\",
    "/opt/velmo/Resources\\",
};

const char* const kDownloadPage = "http://www.velmo.gr/downloads/Resources.zip";
const char* const kMakerSite = "http://www.velmo.gr/";

struct StartState {
  std::string resources;
  std::string configured_skin;
  std::string candidate1;  // '' means the current folder + "Resources\"
  bool candidate1_set = false;
  // Entries 1..18 of the colour table. Entry 0 is unused, and 17 and 18 stay 0 unless colours.dat
  // sets them.
  Colour colours[19] = {};
  std::int32_t textbox_size = 2;
  std::int32_t params[6] = {0, 2, 11, 220, 10, 3};  // parameters 1..5
  std::int32_t last_mouse_x = 0, last_mouse_y = 0;
  bool transparent_regions = true;
  bool old_style_buttons = false;
  std::uint32_t screensaver_time = 300000;  // five minutes until "enviroment.nfo" says otherwise
  bool keyboard_field_mode = true;
  std::int32_t drag_poll_interval = 10;
  std::string cursor_file;
  std::string clipboard;
  std::string clipboard_at_start;
  bool clipboard_taken = false;
  // The tokens of the last split line and their whole-number values, indexed 1..25; index 0 is
  // unused.
  std::string tokens[kTokens + 1];
  std::int32_t values[kTokens + 1] = {};
};

// The one instance; every accessor in this file goes through it.
StartState s;

// The defaults of entries 1..16 of the colour table.
struct ColourDefault {
  int r, g, b;
};
// Indexed by entry number, so element 0 is never read.
const ColourDefault kColourDefaults[17] = {
    {0, 0, 0},       {208, 219, 241}, {208, 219, 241}, {116, 127, 155}, {255, 255, 255}, {0, 0, 255},
    {44, 0, 255},    {0, 0, 0},       {255, 255, 255}, {255, 0, 0},     {0, 0, 0},       {192, 192, 192},
    {0, 0, 0},       {255, 230, 23},  {255, 0, 0},     {255, 0, 0},     {0, 0, 0},
};

struct ColourKey {
  const char* key;
  int entry;
};
// Two keys can name one entry: Menu_Active_Text and Button_Text_Skin both set 16, and the later
// line in the file wins.
const ColourKey kColourKeys[] = {
    {"Window_Background", 1},
    {"Window_Background_Inactive", 2},
    {"Window_Border", 3},
    {"Window_Title", 4},
    {"Menu_Active", 5},
    {"Textbox_Out", 6},
    {"Textbox_In", 7},
    {"Textbox_Text", 8},
    {"Textbox_Suggestion", 9},
    {"Comments", 10},
    {"Button", 11},
    {"Button_Text", 12},
    {"Button_Active_Text", 13},
    {"Button_Activated_Text", 14},
    {"ProgressBar", 15},
    {"Menu_Active_Text", 16},
    {"Button_Text_Skin", 16},
    {"Button_Active_Text_Skin", 17},
    {"Button_Activated_Text_Skin", 18},
};

// The 42 skin pictures in loading order; pictures 17..34 are in "Window".
const char* const kSkinPictures[42] = {
    "guiuppercase", "guilowercase", "guicontrol", "wnddn", "wndup", "wndlt", "wndrt", "guishift", "guialt",
    "guiplus", "btns1", "btns2", "btns3", "chks1", "chks2", "chks3", "downleft", "downmiddle", "downright",
    "middleleft", "middleright", "upleft", "upmiddle2", "upmiddle", "upright", "uptransection",
    "btnminimize", "btnmaximize", "btnexit", "up2middle", "middle2left", "up2transection", "down2left",
    "up2left", "gr", "uk", "btncleft", "btncright", "btncmain", "btncleftlight", "btncrightlight",
    "btncmainlight",
};

std::string with_backslash(std::string folder) {
  // Adds a backslash unless the folder already ends in a backslash or a slash; an empty folder
  // becomes a lone backslash.
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
  return folder;
}

// What the program does where the folders it cannot live without are gone:
// a clear message on standard error and a non-zero exit code.
[[noreturn]] void stop_missing_folder(const std::string& folder) {
  std::fprintf(stderr, "KavroGUI: cannot enter the folder %s\n", file_disk_name(folder).c_str());
  exit_program(2);
}

void enter_or_stop(const std::string& folder) {
  if (!file_change_folder(folder)) stop_missing_folder(folder);
}

// A whole number: leading blanks and tabs, an optional sign, decimal digits
// and nothing after them; anything else, or a value beyond 32 bits, is 0.
std::int32_t whole_number(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  // A sign or blanks with no digits after them give 0.
  if (i >= t.size()) return 0;
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return 0;
    v = v * 10 + (t[i] - '0');
    // Overflow is caught as the digits are read. The size may reach 2147483648 so that
    // "-2147483648" is accepted; "2147483648" with no minus passes the loop and is turned down
    // below.
    if (v > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return 0;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min()) return 0;
  return std::int32_t(v);
}

// The settings files ("enviroment.nfo", "colours.dat", "metrics.dat") hold
// a line per key, a few dozen keys: a megabyte is far past any of them. A
// longer file, or a line longer than the file module's bound, is read up to
// there, as a file cut off there is.
constexpr TextBounds kSettingsBounds{TEXT_LINE_BYTES, std::int64_t(1) << 20};

// Reads a settings file of the current folder line by line (CR LF, LF or
// CR line ends); false when it does not open.
template <typename F>
bool for_each_line(const char* file, F&& take) {
  FileHandle f = file_open_read(file, kSettingsBounds);
  if (!f) return false;
  std::string line;
  while (file_read_line(f, line))
    if (!take(line)) break;
  file_close(f);
  return true;
}

// A skin name must be one folder name.
bool plain_folder_name(std::string_view name) {
  // ".", ".." and names containing a slash, backslash or colon are turned down, so the skin name
  // is used as exactly one path component.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace

// ---------------------------------------------------------------- start

std::string resources_folder() { return s.resources; }
std::string configured_skin() { return s.configured_skin; }

// Candidate 1 is the enviroment_path setting when one was read, otherwise "Resources\" in the
// current folder. Candidates 2..10 are the fixed installed places, and any other k gives an empty
// text.
std::string resources_candidate(int k) {
  if (k == 1) {
    if (s.candidate1_set) return s.candidate1;
    return with_backslash(file_current_folder()) + "Resources\\";
  }
  if (k >= 2 && k <= 10) return kInstalledResources[k - 2];
  return "";
}

std::string find_resources_folder() {
  // Settings the file may set again are reset first, so a second call does not keep an old
  // enviroment_path or saver time.
  s.candidate1_set = false;
  std::string here = file_current_folder();
  s.screensaver_time = 300000;
  for_each_line("enviroment.nfo", [](const std::string& line) {
    parse_setting_line(line);
    const std::string& key = s.tokens[1];
    if (same_text(key, "old_style_buttons")) {
      s.old_style_buttons = true;
    } else if (same_text(key, "transparent_window_regions")) {
      s.transparent_regions = true;
    } else if (same_text(key, "screensaver_time")) {
      // The setting is in minutes: "screensaver_time(5)" gives 5 × 60000 = 300000 ms. A negative
      // value clamps to 0 and a huge one to the largest 32-bit unsigned value.
      std::int64_t ms = std::int64_t(s.values[2]) * 60000;
      s.screensaver_time = std::uint32_t(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::uint32_t>::max()));
    } else if (same_text(key, "skin")) {
      s.configured_skin = s.tokens[2];
    } else if (same_text(key, "enviroment_path")) {
      s.candidate1 = s.tokens[2];
      s.candidate1_set = true;
    } else {
      return false;  // an unknown key, or an empty line, ends the reading
    }
    return true;
  });
  std::string found;
  // The first candidate whose folder can be entered wins; empty candidates are skipped.
  for (int k = 1; k <= 10 && found.empty(); ++k) {
    std::string c = resources_candidate(k);
    if (!c.empty() && file_change_folder(c)) found = c;
  }
  if (!found.empty()) {
    // Entering a candidate changed the current folder, so the folder from before the search is
    // entered again.
    enter_or_stop(here);
    s.resources = found;
    return found;
  }
  // With no candidate found, a message box explains it and a browser is started on the download
  // page where possible. After 3 seconds the program ends with exit code 1, so the function does
  // not return in that case.
  show_message_box("KavroGUI Could not initialize",
                   "Could not find VELMO Resources folder.. \n"
                   "Please download it from our website and copy it to /usr/local/share/teldrum/Resources\n"
                   "I will now try to connect you to the Velmo download page\n"
                   "You will need to run this program again after you finish copying the Resources..",
                   kBoxExclamation);
  // The browser is whatever the program table starts for it on this
  // machine; there is no such file on disk to look for. One that is there
  // but cannot be started is told as a missing one.
  const std::string browser = "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE";
  if (!program_available(browser) || !run_command("\"" + browser + "\" \"" + kDownloadPage + "\"", "NORMAL")) {
    show_message_box("KavroGUI Could not initialize",
                     std::string("Could not find Internet Explorer.. \nPlease visit ") + kMakerSite,
                     kBoxExclamation);
  }
  delay_ms(3000);
  // The program cannot go on: say so where a shell or a script sees it, and
  // end as a failure.
  std::fprintf(stderr, "KavroGUI: could not find the Resources folder (%s, nor %s); the program ends\n",
               file_disk_name(resources_candidate(1)).c_str(), file_disk_name(resources_candidate(2)).c_str());
  exit_program(1);
}

void load_colours() {
  // Entries 1..16 get their defaults before the file is read, so keys the file lacks keep them,
  // and a missing file leaves every default.
  for (int k = 1; k <= 16; ++k)
    s.colours[k] = make_colour(kColourDefaults[k].r, kColourDefaults[k].g, kColourDefaults[k].b);
  for_each_line("colours.dat", [](const std::string& line) {
    parse_setting_line(line);
    for (const ColourKey& ck : kColourKeys)
      if (same_text(s.tokens[1], ck.key)) {
        // Values 2, 3 and 4 of the line are red, green and blue: "Window_Border(116,127,155)" sets
        // entry 3. Unknown keys are skipped and the reading goes on.
        s.colours[ck.entry] = make_colour(s.values[2], s.values[3], s.values[4]);
        break;
      }
    return true;
  });
}

void load_metrics() {
  s.textbox_size = 2;
  for_each_line("metrics.dat", [](const std::string& line) {
    parse_setting_line(line);
    // Textbox_Size is the pen width of the text box frame; without the key it stays 2.
    if (same_text(s.tokens[1], "Textbox_Size")) s.textbox_size = s.values[2];
    return true;
  });
}

// The skin pictures must already be loaded, as start_gui does before calling it.
void cache_title_piece_sizes() {
  cache_window_piece_sizes();
  TitlePieceSizes t;
  t.minimize_x = picture_attribute("btnminimize", "SIZEX");
  t.minimize_y = picture_attribute("btnminimize", "SIZEY");
  t.maximize_x = picture_attribute("btnmaximize", "SIZEX");
  t.maximize_y = picture_attribute("btnmaximize", "SIZEY");
  t.exit_x = picture_attribute("btnexit", "SIZEX");
  t.exit_y = picture_attribute("btnexit", "SIZEY");
  t.upright_x = picture_attribute("upright", "SIZEX");
  t.upright_y = picture_attribute("upright", "SIZEY");
  t.middleright_x = picture_attribute("middleright", "SIZEX");
  t.middleright_y = picture_attribute("middleright", "SIZEY");
  t.downmiddle_x = picture_attribute("downmiddle", "SIZEX");
  t.downmiddle_y = picture_attribute("downmiddle", "SIZEY");
  t.upmiddle2_x = picture_attribute("upmiddle2", "SIZEX");
  t.downright_y = picture_attribute("downright", "SIZEY");
  set_title_piece_sizes(t);
}

std::string start_gui(const std::string& skin_asked) {
  std::string start = with_backslash(file_current_folder());
  find_resources_folder();
  // A skin not named in enviroment.nfo is "skin1".
  if (s.configured_skin.empty()) s.configured_skin = "skin1";
  std::string skin = skin_asked;
  // An empty request, or "default" in any case, takes the configured skin.
  if (skin.empty() || same_text(skin, "default")) skin = s.configured_skin;
  const std::string& R = s.resources;
  // A skin name that is not a single folder name, or whose folder cannot be entered, brings up a
  // message box and falls back to "skin1". If that folder is missing too, the program stops.
  if (!plain_folder_name(skin) || !file_change_folder(R + skin + "\\")) {
    show_message_box(" ",
                     "Could not find " + skin +
                         " skin.. \nYou could try to download it from the VELMO website..\nContinuing with "
                         "default skin..",
                     kBoxInformation);
    skin = "skin1";
    enter_or_stop(R + skin + "\\");
  }
  const std::string S = R + skin + "\\";
  // colours.dat and metrics.dat are read from the skin folder, which is the current folder at this
  // point.
  load_colours();
  load_metrics();
  set_transparent_colour(make_colour(123, 123, 0));

  // x and y are the next load position in picture memory. Pieces are packed left to right with 2
  // pixels between them, and a row wraps once x reaches 1821.
  std::int64_t x = 1, y = 1, tallest = 1, bottom = 1;
  for (int k = 1; k <= 42; ++k) {
    // Each picture goes one pixel in from the packing position.
    set_load_position(int(x + 1), int(y + 1));
    // Pictures 17..34 are read from the Window subfolder and the rest from the skin folder, so the
    // folder changes before pictures 17 and 35.
    if (k == 17) enter_or_stop(S + "Window\\");
    if (k == 35) enter_or_stop(S);
    const char* name = kSkinPictures[k - 1];
    load_rux_picture(name);
    tallest = std::max<std::int64_t>(tallest, picture_attribute(name, "SIZEY"));
    const std::int64_t last_row = std::int64_t(picture_attribute(name, "Y")) + picture_attribute(name, "SIZEY") + 1;
    bottom = std::max(bottom, last_row);
    x += std::int64_t(picture_attribute(name, "SIZEX")) + 2;
    // tallest is never reset per row, so each wrap drops by the tallest piece loaded so far plus
    // 2, not only by the tallest of the row just finished.
    if (x >= 1821) {
      x = 1;
      y += tallest + 2;
    }
  }
  // Later pictures go below the skin's pieces, clear of the last row of the
  // lowest of them (in the first row of pieces, the tallest).
  set_load_position(1, int(std::min<std::int64_t>(std::max(tallest + 3, bottom), PICTURE_MEMORY_HEIGHT)));
  // Back to the folder start_gui was called in, taken before the folder search moved about.
  enter_or_stop(start);
  cache_title_piece_sizes();
  // The clipboard text at start is kept twice, so export_gui_clipboard can tell whether the
  // toolkit changed it.
  s.clipboard = paste_text_from_clipboard();
  s.clipboard_at_start = s.clipboard;
  s.clipboard_taken = true;
  // transparent_regions stays on unless GUI parameter 8 or clear_transparent_regions_flag turned
  // it off.
  if (s.transparent_regions) set_window_region();
  return skin;
}

// ---------------------------------------------------------------- colours

Colour gui_colour(int k) { return k >= 1 && k <= 18 ? s.colours[k] : 0; }
// Entries outside 1..18 are ignored.
void set_gui_colour(int k, Colour c) {
  if (k >= 1 && k <= 18) s.colours[k] = c;
}
std::int32_t textbox_size() { return s.textbox_size; }

// ---------------------------------------------------------------- setting line

int parse_setting_line(std::string_view line) {
  // Every token and value is cleared first, so a short line leaves nothing behind from the line
  // before.
  for (int k = 1; k <= kTokens; ++k) {
    s.tokens[k].clear();
    s.values[k] = 0;
  }
  int t = 1, result = 1;
  for (char c : line) {
    // Each of the four separators starts the next token. "Window_Border(116,127,155)" gives
    // "Window_Border", "116", "127", "155" and an empty fifth token, and answers 5; an empty line
    // answers 1.
    if (c == '(' || c == ',' || c == '.' || c == ')')
      ++t;
    else
      s.tokens[t] += c;
    result = t;
    // A line with more separators stops at the 25th, before a character could go into a 26th token
    // that does not exist; the answer is then 26.
    if (t >= kTokens + 1) break;
  }
  // Each token is also read as a whole number, 0 when it is not one.
  for (int k = 1; k <= kTokens; ++k) s.values[k] = whole_number(s.tokens[k]);
  return result;
}

// An index outside 1..25 gives an empty text or 0.
std::string setting_token(int k) { return k >= 1 && k <= kTokens ? s.tokens[k] : std::string(); }
std::int32_t setting_value(int k) { return k >= 1 && k <= kTokens ? s.values[k] : 0; }

// ---------------------------------------------------------------- parameters

void set_gui_parameter(int n, std::int32_t value) {
  // Numbers 1..5 are stored parameters, 6 and 7 the last mouse position, and 8 the
  // transparent-regions flag, which only the value 1 turns on. Other numbers are ignored.
  if (n >= 1 && n <= 5)
    s.params[n] = value;
  else if (n == 6)
    s.last_mouse_x = value;
  else if (n == 7)
    s.last_mouse_y = value;
  else if (n == 8)
    s.transparent_regions = value == 1;
}

std::int32_t get_gui_parameter(int n) {
  // Parameter 1 starts at 2 and is the poll delay of the popup menu and of the key waits.
  if (n >= 1 && n <= 5) return s.params[n];
  if (n == 6) return s.last_mouse_x;
  if (n == 7) return s.last_mouse_y;
  if (n == 8) return s.transparent_regions ? 1 : 0;
  return 0;
}

void clear_transparent_regions_flag() { s.transparent_regions = false; }
bool old_style_buttons() { return s.old_style_buttons; }
std::uint32_t screensaver_time() { return s.screensaver_time; }
void set_screensaver_time(std::uint32_t ms) { s.screensaver_time = ms; }
bool keyboard_field_mode() { return s.keyboard_field_mode; }
void set_keyboard_field_mode(bool on) { s.keyboard_field_mode = on; }
std::int32_t drag_poll_interval() { return s.drag_poll_interval; }

// ---------------------------------------------------------------- cursors

std::string cursor_file_for_name(std::string_view name) {
  static const struct {
    const char* name;
    const char* file;
  } kCursors[] = {
      {"ARROW", "Arrow.cur"},   {"NORMAL", "Arrow.cur"},     {"WAIT", "Wait.cur"},   {"FORWARD", "Forward.cur"},
      {"RIGHT", "Right.cur"},   {"LEFT", "Left.cur"},        {"DOWN", "Down.cur"},   {"UP", "Up.cur"},
      {"SELECT", "Select.cur"}, {"TYPE", "Type.cur"},        {"MAGNIFY", "Magnifier.cur"},
      {"USE", "Use.cur"},       {"PICK", "Pick.cur"},        {"RING", "Ring.cur"},
  };
  // Names are matched without regard to case; a known name gives its file in the Pointers
  // subfolder of the resources folder.
  for (const auto& c : kCursors)
    if (same_text(name, c.name)) return s.resources + "Pointers\\" + c.file;
  // An unknown name is taken as a cursor file itself and returned unchanged.
  return std::string(name);
}

void apply_cursor_file(const std::string& file) {
  // The cursor is set only when the file differs from the last one stored, so storing an empty
  // file forces the next call to set it.
  if (file == s.cursor_file) return;
  s.cursor_file = file;
  set_mouse_cursor(file);
}

// Stores the file without setting the cursor, so a later apply_cursor_file with the same file does
// nothing.
std::string store_cursor_file(std::string_view name) {
  s.cursor_file = cursor_file_for_name(name);
  return s.cursor_file;
}

std::string current_cursor_file() { return s.cursor_file; }
void set_current_cursor_file(const std::string& file) { s.cursor_file = file; }

// ---------------------------------------------------------------- services

// The flag stands 40 pixels left of and 20 above the window's bottom right
// corner, or of the corner that keeps it off the screen's objects.
void draw_language_flag(std::string_view language) {
  std::string up = ascii_upper(language);
  // Only "English" and "Greek", in any case, have a flag; any other language leaves the screen as
  // it is.
  const char* flag = up == "ENGLISH" ? "uk" : up == "GREEK" ? "gr" : nullptr;
  if (!flag) return;
  const int fw = picture_attribute(flag, "sizex") + 1, fh = picture_attribute(flag, "sizey") + 1;
  // The flag's box is given relative to the bottom right corner; when bottom_corner finds no place
  // for it, the flag is taken away.
  const BottomCorner corner = bottom_corner(-40, -20, -40 + fw, -20 + fh);
  if (!corner.found) {
    take_away_bottom_picture(BottomPicture::flag);
    return;
  }
  const int x = corner.right - 40, y = corner.bottom - 20;
  show_bottom_picture(BottomPicture::flag, x, y, x + fw, y + fh, [&] { draw_picture(flag, x, y); });
}

void set_gui_clipboard(const std::string& text) { s.clipboard = text; }
std::string get_gui_clipboard() { return s.clipboard; }

void export_gui_clipboard() {
  // The user's own clipboard is left alone unless the text changed here.
  if (s.clipboard_taken && s.clipboard == s.clipboard_at_start) return;
  copy_text_to_clipboard(s.clipboard);
}

bool gui_file_exists(std::string_view path) {
  // A path counts only when it is a file that can also be opened for reading and writing, so a
  // read-only file answers false.
  if (!file_is_file(path)) return false;
  std::FILE* f = file_open_stream(path, "r+b");
  if (!f) return false;
  std::fclose(f);
  return true;
}

std::string gui_version() { return "0.6999.9"; }

std::int32_t scale_to_window_width(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  // The window size is divided by b first, in whole numbers: a 1024-pixel window, a of 5 and b of
  // 100 give 5 × 10 = 50. A b of 0 gives 0.
  return std::int32_t(std::int64_t(a) * (window_width() / b));
}

std::int32_t scale_to_window_height(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  return std::int32_t(std::int64_t(a) * (window_height() / b));
}

void set_textbox_auto_advance(int mode) { toolkit_state().textbox_auto_advance = mode == 1; }

// Kinds other than 0, 1, 3 and 4 draw nothing.
void draw_background(int kind) {
  // Kind 4 always shows back1.jpg. Kind 3 shows it only when the file exists and the window is at
  // most 1280 wide, and draws bands otherwise.
  bool picture = kind == 4 || (kind == 3 && gui_file_exists("back1.jpg") && window_width() < 1281);
  if (picture) {
    draw_jpeg_at("back1.jpg", 1, 1);
  } else if (kind == 3) {
    // Band height grows with the window: 768 rows give 768/256 + 20 = 23. Lines start at y 0 and
    // go on until one reaches the bottom edge, each running a band past both sides.
    int step = window_height() / 256 + 20;
    set_line_style(0, 0, step);
    for (int n = 1;; ++n) {
      std::int64_t y = std::int64_t(n - 1) * step;
      draw_line(-step, int(y), window_width() + step, int(y), make_colour(0, 0, 256 + n));
      if (y >= window_height()) break;
    }
    set_line_style(0, 0, 1);
  } else if (kind == 1) {
    set_text_cursor(0, 0);
    paint_desktop();
  } else if (kind == 0) {
    clear_window();
  }
}

// The host plays sound files itself; no outside codec is needed here.
void check_sound_codec() {}

void write_session_log() {
  // Opened for appending, so each session adds two lines to the file in the current folder.
  std::FILE* f = file_open_stream("KavroGUI_stats.dat", "ab", LinkAtName::replace);
  if (!f) return;
  std::fputs("KavroGUI SESSION START 0.6999.9------------------\r\n", f);
  std::fputs("SESSION END---------------------------------\r\n", f);
  std::fclose(f);
}

void start_module_reset() {
  // Every setting goes back to its initial value, including the colours, which stay 0 until
  // load_colours runs.
  s = StartState();
  bottom_pictures_reset();
}
