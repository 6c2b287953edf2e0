// Ending the program: the transcript's last line, a last present, the exit.
#include "host/process_exit.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/clock.h"
#include "host/display_backend.h"
#include "host/transcript.h"

namespace host {
namespace {
std::function<void(int)>& hook() {
  static std::function<void(int)> h;
  return h;
}
int ending = -1;
}  // namespace

int ending_code() { return ending; }

void end_program(int code) {
  // On the virtual clock the run's length is part of what happened.
  if (virtual_clock()) transcript("clock " + std::to_string(now_ms()));
  transcript("exit " + std::to_string(code));
  detail::present_now(false);
  if (auto& h = hook()) h(code);
  std::fflush(nullptr);
  ending = code;
  std::exit(code);
}

void set_exit_hook(std::function<void(int)> h) { hook() = std::move(h); }

}  // namespace host
