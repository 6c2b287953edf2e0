// Weak stand-ins for routines whose units are being written; the real
// definitions override them. This file goes away once they land.
#include <string>
#include "host/clock.h"
#include "platform/kavrounit.h"

__attribute__((weak)) std::string message_box(const std::string&, const std::string&, const std::string&,
                                              const std::string&, const std::string&) { return ""; }
__attribute__((weak)) void write_elevation_manifest(const std::string&) {}
__attribute__((weak)) void delay_ms(int ms) { host::sleep_ms(ms); }
