// Opens the graphics window on the headless backend for a test, and closes
// it again afterwards. Program ends inside the code under test throw
// ProgramEnded instead of ending the test process.
#pragma once
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "host/display.h"
#include "host/headless.h"
#include "host/process_exit.h"
#include "host/transcript.h"
#include "platform/kavrounit.h"

struct ProgramEnded {
  int code;
};

class HeadlessWindow : public ::testing::Test {
 protected:
  void open(int width = 640, int height = 480, const std::string& script = "") {
    setenv("TELDRUM_BACKEND", "headless", 1);
    host::headless::reset();
    window_module_reset();
    host::transcript_clear();
    host::set_exit_hook([](int code) { throw ProgramEnded{code}; });
    host::headless::set_script(script);
    open_graphics_window("test", width, height, 0);
  }
  void SetUp() override { open(); }
  void TearDown() override {
    window_module_reset();
    host::set_exit_hook(nullptr);
  }
  // Queues a message as the backend would.
  static void post(std::uint32_t type, std::uint32_t wparam = 0, int x = 0, int y = 0) {
    host::post_message(host::Message{type, wparam, x, y});
  }
  // Takes every queued message through the window procedure.
  static void drain() {
    while (pump_step_nonblocking()) {
    }
  }
};
