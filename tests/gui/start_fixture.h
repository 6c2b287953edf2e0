// A headless window in a scratch folder, with helpers that write small
// toolkit files and a generated skin tree for start_gui.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/headless_window.h"
#include "gui/frame.h"
#include "gui/start.h"
#include "host/files.h"
#include "host/transcript.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"

namespace fs = std::filesystem;

// A headless window working in a fresh temporary folder. The start, frame and picture modules are
// reset first, so state left by one test does not reach the next.
class StartFixture : public HeadlessWindow {
 protected:
  void SetUp() override {
    HeadlessWindow::SetUp();
    start_module_reset();
    frame_module_reset();
    reset_pictures();
    old_folder_ = fs::current_path();
    char tmpl[] = "/tmp/gui_start_XXXXXX";
    root_ = mkdtemp(tmpl);
    fs::current_path(root_);
  }
  // The original folder comes back before the scratch folder is removed; the error_code overload
  // keeps a failed removal from throwing.
  void TearDown() override {
    fs::current_path(old_folder_);
    std::error_code ec;
    fs::remove_all(root_, ec);
    HeadlessWindow::TearDown();
  }
  // Creates parent folders first, using "." for a bare file name, and writes in binary so the CR
  // LF line ends reach the file unchanged.
  static void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path().empty() ? fs::path(".") : p.parent_path());
    std::FILE* f = std::fopen(p.string().c_str(), "wb");
    ASSERT_NE(f, nullptr) << p;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // A .rux picture of w x h pixels in one colour.
  static void write_rux(const fs::path& p, int w, int h, int r, int g, int b) {
    write(p, "*format=rux*\r\n[BK(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) +
                 ")]\r\n[LENGTH(" + std::to_string(w) + ")]\r\n[WIDTH(" + std::to_string(h) + ")]\r\n}\r\n");
  }

 public:
  // The 42 skin picture names; make_skin numbers them k = 1..42 in this order.
  static std::vector<std::string> skin_names() {
    return {"guiuppercase", "guilowercase", "guicontrol", "wnddn", "wndup", "wndlt", "wndrt", "guishift",
            "guialt", "guiplus", "btns1", "btns2", "btns3", "chks1", "chks2", "chks3", "downleft",
            "downmiddle", "downright", "middleleft", "middleright", "upleft", "upmiddle2", "upmiddle", "upright",
            "uptransection", "btnminimize", "btnmaximize", "btnexit", "up2middle", "middle2left",
            "up2transection", "down2left", "up2left", "gr", "uk", "btncleft", "btncright", "btncmain",
            "btncleftlight", "btncrightlight", "btncmainlight"};
  }
  // The size of picture k (1..42) of a generated skin.
  static int gen_w(int k, int wide) { return wide + k % 5; }
  // Heights run from 2 to 10: for k = 3, the height is 2 + 21 % 9 = 5 and the width with the
  // default wide of 3 is 3 + 3 = 6.
  static int gen_h(int k) { return 2 + (k * 7) % 9; }
 protected:
  // A skin folder under Resources with all 42 pictures.
  void make_skin(const std::string& skin, int wide = 3) {
    auto names = skin_names();
    for (int k = 1; k <= 42; ++k) {
      // The path is rebuilt for each k so that "Window" is added once. Pictures 17 to 34 (downleft
      // to up2left) go in the Window subfolder.
      fs::path folder = root_ / "Resources" / skin;
      if (k >= 17 && k <= 34) folder /= "Window";
      // Each picture gets its own colour (k, 2k, 3k), so a test can tell which picture landed
      // where in picture memory.
      write_rux(folder / (names[k - 1] + ".rux"), gen_w(k, wide), gen_h(k), k, 2 * k, 3 * k);
    }
  }
  fs::path root_;
  fs::path old_folder_;
};
