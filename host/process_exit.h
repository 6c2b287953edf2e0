// The one way the program ends. Writes "exit <code>" to the transcript,
// presents the window a last time and ends the process. A test can install a
// hook that is called instead of ending the process (it must not return:
// it throws or jumps out).
#pragma once
#include <functional>

namespace host {

[[noreturn]] void end_program(int code);
// The code end_program was called with, -1 while the program has not
// begun to end.
int ending_code();
void set_exit_hook(std::function<void(int)> hook);

}  // namespace host
