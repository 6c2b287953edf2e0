// Weak stand-ins for routines whose units are being written; the real
// definitions override them. This file goes away once they land.
#include <string>
#include "host/clock.h"
#include "platform/kavrounit.h"

__attribute__((weak)) std::string message_box(const std::string&, const std::string&, const std::string&,
                                              const std::string&, const std::string&) { return ""; }
__attribute__((weak)) bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}
__attribute__((weak)) void keyboard_record_key_down(int) {}
__attribute__((weak)) void write_elevation_manifest(const std::string&) {}
__attribute__((weak)) void set_keyboard_language(const std::string&) {}
__attribute__((weak)) void delay_ms(int ms) { host::sleep_ms(ms); }
