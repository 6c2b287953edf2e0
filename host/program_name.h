// The running program's name, as the shared layers' lines on standard error
// begin with it ("guicenter: ..."). Each program's main sets it once at its
// start; until then it is "Teldrum".
#pragma once

namespace host {

// Keeps the first 31 bytes of name.
void set_program_name(const char* name);
// Stays valid and unchanged until the next set_program_name; safe to read
// where nothing may be allocated (the handler of a lost display).
const char* program_name();

}  // namespace host
