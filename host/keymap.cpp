/*
 * Translates keys into virtual-key codes from three sources: SDL scancodes through a table, script
 * key names, and characters typed in US positions. The scancode table is built on the first call
 * of vk_from_scancode and only read after that. The name and character lookups scan constant
 * arrays. Every lookup answers 0, or false, for a key it does not know.
 */
#include "host/keymap.h"

#include <SDL2/SDL_scancode.h>

#include <array>
#include <cctype>
#include <string>

namespace host {
namespace {

// A scancode with no entry stays 0, which vk_from_scancode gives back as "no key". Letters and
// digits map to their upper-case ASCII codes. SDL_SCANCODE_0 is set on its own because it does not
// come just before SDL_SCANCODE_1.
std::array<unsigned char, SDL_NUM_SCANCODES> make_scancode_table() {
  std::array<unsigned char, SDL_NUM_SCANCODES> t{};
  for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = (unsigned char)('A' + i);
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = (unsigned char)('1' + i);
  t[SDL_SCANCODE_0] = '0';
  t[SDL_SCANCODE_RETURN] = VK_RETURN;
  t[SDL_SCANCODE_ESCAPE] = VK_ESCAPE;
  t[SDL_SCANCODE_BACKSPACE] = VK_BACK;
  t[SDL_SCANCODE_TAB] = VK_TAB;
  t[SDL_SCANCODE_SPACE] = VK_SPACE;
  t[SDL_SCANCODE_MINUS] = VK_OEM_MINUS;
  t[SDL_SCANCODE_EQUALS] = VK_OEM_PLUS;
  t[SDL_SCANCODE_LEFTBRACKET] = VK_OEM_4;
  t[SDL_SCANCODE_RIGHTBRACKET] = VK_OEM_6;
  t[SDL_SCANCODE_BACKSLASH] = VK_OEM_5;
  t[SDL_SCANCODE_NONUSHASH] = VK_OEM_5;
  t[SDL_SCANCODE_SEMICOLON] = VK_OEM_1;
  t[SDL_SCANCODE_APOSTROPHE] = VK_OEM_7;
  t[SDL_SCANCODE_GRAVE] = VK_OEM_3;
  t[SDL_SCANCODE_COMMA] = VK_OEM_COMMA;
  t[SDL_SCANCODE_PERIOD] = VK_OEM_PERIOD;
  t[SDL_SCANCODE_SLASH] = VK_OEM_2;
  t[SDL_SCANCODE_CAPSLOCK] = VK_CAPITAL;
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = (unsigned char)(VK_F1 + i);
  // F13 onward carry on the run of F-key codes, twelve past VK_F1, so F13 gives VK_F1 + 12.
  for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F13 + i] = (unsigned char)(VK_F1 + 12 + i);
  t[SDL_SCANCODE_PRINTSCREEN] = VK_SNAPSHOT;
  t[SDL_SCANCODE_SCROLLLOCK] = VK_SCROLL;
  t[SDL_SCANCODE_PAUSE] = VK_PAUSE;
  t[SDL_SCANCODE_INSERT] = VK_INSERT;
  t[SDL_SCANCODE_HOME] = VK_HOME;
  t[SDL_SCANCODE_PAGEUP] = VK_PRIOR;
  t[SDL_SCANCODE_DELETE] = VK_DELETE;
  t[SDL_SCANCODE_END] = VK_END;
  t[SDL_SCANCODE_PAGEDOWN] = VK_NEXT;
  t[SDL_SCANCODE_RIGHT] = VK_RIGHT;
  t[SDL_SCANCODE_LEFT] = VK_LEFT;
  t[SDL_SCANCODE_DOWN] = VK_DOWN;
  t[SDL_SCANCODE_UP] = VK_UP;
  t[SDL_SCANCODE_NUMLOCKCLEAR] = VK_NUMLOCK;
  t[SDL_SCANCODE_KP_DIVIDE] = VK_DIVIDE;
  t[SDL_SCANCODE_KP_MULTIPLY] = VK_MULTIPLY;
  t[SDL_SCANCODE_KP_MINUS] = VK_SUBTRACT;
  t[SDL_SCANCODE_KP_PLUS] = VK_ADD;
  t[SDL_SCANCODE_KP_ENTER] = VK_RETURN;
  // Keypad 1 to 9 map to VK_NUMPAD0 + 1 to + 9. Keypad Enter shares VK_RETURN with the main Enter
  // key.
  for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = (unsigned char)(VK_NUMPAD0 + 1 + i);
  t[SDL_SCANCODE_KP_0] = VK_NUMPAD0;
  t[SDL_SCANCODE_KP_PERIOD] = VK_DECIMAL;
  t[SDL_SCANCODE_NONUSBACKSLASH] = VK_OEM_102;
  t[SDL_SCANCODE_APPLICATION] = VK_APPS;
  // Left and right Control, Shift and Alt each fold into one code, so the side is lost. The GUI
  // keys keep their sides.
  t[SDL_SCANCODE_LCTRL] = VK_CONTROL;
  t[SDL_SCANCODE_RCTRL] = VK_CONTROL;
  t[SDL_SCANCODE_LSHIFT] = VK_SHIFT;
  t[SDL_SCANCODE_RSHIFT] = VK_SHIFT;
  t[SDL_SCANCODE_LALT] = VK_MENU;
  t[SDL_SCANCODE_RALT] = VK_MENU;
  t[SDL_SCANCODE_LGUI] = VK_LWIN;
  t[SDL_SCANCODE_RGUI] = VK_RWIN;
  return t;
}

struct NamedKey {
  const char* name;
  int vk;
};

constexpr NamedKey kNames[] = {
    {"ENTER", VK_RETURN},    {"RETURN", VK_RETURN},   {"ESCAPE", VK_ESCAPE},
    {"ESC", VK_ESCAPE},      {"TAB", VK_TAB},         {"LEFT", VK_LEFT},
    {"RIGHT", VK_RIGHT},     {"UP", VK_UP},           {"DOWN", VK_DOWN},
    {"HOME", VK_HOME},       {"END", VK_END},         {"DELETE", VK_DELETE},
    {"DEL", VK_DELETE},      {"INSERT", VK_INSERT},   {"BACKSPACE", VK_BACK},
    {"BACK", VK_BACK},       {"SPACE", VK_SPACE},     {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL},    {"ALT", VK_MENU},
    {"MENU", VK_MENU},       {"CAPSLOCK", VK_CAPITAL}, {"CAPITAL", VK_CAPITAL},
    {"PAGEUP", VK_PRIOR},    {"PRIOR", VK_PRIOR},     {"PAGEDOWN", VK_NEXT},
    {"NEXT", VK_NEXT},       {"PAUSE", VK_PAUSE},
};

// Characters of the US layout: unshifted and shifted sign of each sign key.
struct SignKey {
  char plain, shifted;
  int vk;
};
constexpr SignKey kSigns[] = {
    {'-', '_', VK_OEM_MINUS}, {'=', '+', VK_OEM_PLUS},  {'[', '{', VK_OEM_4},
    {']', '}', VK_OEM_6},     {'\\', '|', VK_OEM_5},    {';', ':', VK_OEM_1},
    {'\'', '"', VK_OEM_7},    {',', '<', VK_OEM_COMMA}, {'.', '>', VK_OEM_PERIOD},
    {'/', '?', VK_OEM_2},     {'`', '~', VK_OEM_3},
};
// The index is the digit whose key carries the sign, so ')' sits at 0.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";  // over 0..9

}  // namespace

int vk_from_scancode(int scancode) {
  // Built once, on the first call, then only read.
  static const auto table = make_scancode_table();
  if (scancode < 0 || scancode >= (int)table.size()) return 0;
  return table[scancode];
}

int vk_from_name(std::string_view name) {
  if (name.empty()) return 0;
  bool digits = true;
  for (char c : name) digits = digits && c >= '0' && c <= '9';
  // Two or three digits are a decimal code, kept only when it is 1 to 255: "65" gives 65, "300"
  // gives 0. A single digit falls through and means that digit's key, so "1" gives '1'.
  if (digits && name.size() > 1) {
    if (name.size() > 3) return 0;
    int v = std::stoi(std::string(name));
    return v >= 1 && v <= 255 ? v : 0;
  }
  std::string up;
  // Names are compared without case, so "esc" and "Esc" both match ESC.
  for (char c : name) up += (char)std::toupper((unsigned char)c);
  if (up.size() == 1) {
    char c = up[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  // F with one or two digits is a function key from 1 to 24: "f5" gives VK_F1 + 4, while "F0" and
  // "F25" give 0 without trying the names. A lone "F" was already taken as the letter above.
  if (up[0] == 'F' && up.size() <= 3) {
    bool num = true;
    for (size_t i = 1; i < up.size(); ++i) num = num && up[i] >= '0' && up[i] <= '9';
    if (num) {
      int n = std::stoi(up.substr(1));
      if (n >= 1 && n <= 24) return VK_F1 + n - 1;
      return 0;
    }
  }
  for (const auto& k : kNames)
    if (up == k.name) return k.vk;
  return 0;
}

bool vk_from_char(char c, int& vk, bool& shift) {
  shift = false;
  if (c >= 'a' && c <= 'z') { vk = c - 'a' + 'A'; return true; }
  // Capitals use the same key as lower-case letters, with Shift held.
  if (c >= 'A' && c <= 'Z') { vk = c; shift = true; return true; }
  if (c >= '0' && c <= '9') { vk = c; return true; }
  if (c == ' ') { vk = VK_SPACE; return true; }
  if (c == '\t') { vk = VK_TAB; return true; }
  if (c == '\n') { vk = VK_RETURN; return true; }
  // Shifted digits follow US positions: '@' is at index 2, so it gives key '2' with Shift.
  for (int i = 0; i < 10; ++i)
    if (kShiftedDigits[i] == c) { vk = '0' + i; shift = true; return true; }
  for (const auto& s : kSigns) {
    if (s.plain == c) { vk = s.vk; return true; }
    if (s.shifted == c) { vk = s.vk; shift = true; return true; }
  }
  // Any other character answers false, with shift cleared and vk left unchanged.
  return false;
}

}  // namespace host
