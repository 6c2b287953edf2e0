#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/process.h"
#include "platform/files.h"
#include "start_fixture.h"
#include "tests/platform/line_ends.h"

// ---------------------------------------------------------------- setting line

struct LineCase {
  const char* line;
  int count;
  std::vector<std::string> tokens;  // tokens 1.. as far as given
  std::vector<int> values;          // values 1.. as far as given
};

TEST(SettingLine, CutsAtTheFourSeparators) {
  const LineCase cases[] = {
      {"skin(blue)", 3, {"skin", "blue", ""}, {0, 0, 0}},
      {"Window_Title(1,2,3)", 5, {"Window_Title", "1", "2", "3", ""}, {0, 1, 2, 3, 0}},
      {"a,b,c", 3, {"a", "b", "c"}, {}},
      {"", 1, {"", ""}, {0, 0}},
      // Cut at each separator, a((b has two separators and so three tokens,
      // a, '' and b: the count is one more than the separators, as on every
      // other line here. A worked example of this routine has long said 4
      // tokens, a, '', '' and b, which no reading of the cutting rule gives
      // (those are the tokens of a(()b, below). The rule is what every
      // reader of the toolkit's files relies on, so the rule is kept.
      {"a((b", 3, {"a", "", "b", ""}, {}},
      {"a(()b", 4, {"a", "", "", "b"}, {}},
      {"enviroment_path(D:\\Skins.new\\)", 4, {"enviroment_path", "D:\\Skins", "new\\", ""}, {}},
      {"Window_Title(300,x,10)", 5, {"Window_Title", "300", "x", "10"}, {0, 300, 0, 10}},
      {"k( 12,-7,+5,12 ,1x)", 7, {"k", " 12", "-7", "+5", "12 ", "1x"}, {0, 12, -7, 5, 0, 0}},
      {"k(2147483647,2147483648,-2147483648,99999999999)", 6, {}, {0, 2147483647, 0, -2147483647 - 1, 0}},
      {"no separators at all", 1, {"no separators at all"}, {0}},
      {"1.5", 2, {"1", "5"}, {1, 5}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parse_setting_line(c.line), c.count);
    for (size_t i = 0; i < c.tokens.size(); ++i) EXPECT_EQ(setting_token(int(i) + 1), c.tokens[i]) << i + 1;
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(setting_value(int(i) + 1), c.values[i]) << i + 1;
  }
}

TEST(SettingLine, StopsAtTheTwentyFifthSeparator) {
  std::string line;
  for (int k = 1; k <= 24; ++k) line += "t" + std::to_string(k) + ",";
  line += "t25,after,more";
  // 26 separators in all; what follows the 25th is not read
  EXPECT_EQ(parse_setting_line(line), 26);
  EXPECT_EQ(setting_token(1), "t1");
  EXPECT_EQ(setting_token(25), "t25");
  EXPECT_EQ(setting_token(26), "");
  EXPECT_EQ(setting_value(0), 0);

  EXPECT_EQ(parse_setting_line(std::string(30, ',')), 26);
  // a new parse clears what the previous one left
  EXPECT_EQ(parse_setting_line("x"), 1);
  EXPECT_EQ(setting_token(2), "");
}

// ---------------------------------------------------------------- files

TEST_F(StartFixture, EnvironmentFileEndsAtBlankOrUnknownLine) {
  fs::create_directories(root_ / "Resources");
  struct Case {
    const char* file;
    const char* skin;
    std::uint32_t saver;
    bool old_style;
  } cases[] = {
      {"skin(blue)\r\n\r\nscreensaver_time(1)\r\n", "blue", 300000, false},
      {"screensaver_time(2)\r\nSKIN(green)\r\n", "green", 120000, false},
      {"old_style_buttons(0)\r\nwhatever(1)\r\nskin(red)\r\n", "", 300000, true},
      {"skin(a)\nskin(b)\n", "b", 300000, false},
      {"screensaver_time(x)\r\n", "", 0, false},
      {"", "", 300000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    start_module_reset();
    write(root_ / "enviroment.nfo", c.file);
    EXPECT_EQ(find_resources_folder(), resources_candidate(1));
    EXPECT_EQ(configured_skin(), c.skin);
    EXPECT_EQ(screensaver_time(), c.saver);
    EXPECT_EQ(old_style_buttons(), c.old_style);
    EXPECT_EQ(fs::current_path(), root_);
  }
}

TEST_F(StartFixture, EnvironmentPathReplacesTheFirstCandidate) {
  fs::create_directories(root_ / "elsewhere" / "Res");
  write(root_ / "enviroment.nfo", "enviroment_path(" + (root_ / "elsewhere" / "Res").string() + "/)\r\n");
  EXPECT_EQ(find_resources_folder(), (root_ / "elsewhere" / "Res").string() + "/");
  EXPECT_EQ(resources_folder(), (root_ / "elsewhere" / "Res").string() + "/");
  EXPECT_EQ(fs::current_path(), root_);
}

// Without a resources folder: the box, then the browser at the download page
// when the program table has one, else (or when it could not be started) a
// second box; then a message on standard error and the end with exit code 1.
TEST_F(StartFixture, NoResourcesFolderShowsTheBoxesAndEnds) {
  if (resources_candidate(2) != "" && host::path_is_folder(resources_candidate(2))) GTEST_SKIP();
  struct Case {
    const char* what;
    bool browser;  // an executable that the table starts for the browser on the PATH
    int boxes;
    bool unstartable = false;  // the browser's file cannot be executed, and it is started for real
  };
  const Case cases[] = {{"with a browser", true, 1},
                        {"without a browser", false, 2},
                        {"with a browser that cannot start", true, 2, true}};
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::transcript_clear();
    start_module_reset();
    const fs::path bin = root_ / (c.unstartable ? "broken" : c.browser ? "bin" : "empty");
    fs::create_directories(bin);
    if (c.browser) {
      write(bin / "xdg-open", c.unstartable ? "#!/nonexistent/interpreter\n" : "#!/bin/sh\n");
      fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    }
    setenv("PATH", bin.c_str(), 1);
    std::vector<host::RunRequest> started;
    if (c.unstartable) {
      setenv("TELDRUM_RUN_REAL", "1", 1);
    } else {
      host::set_run_handler([&](const host::RunRequest& r) {
        started.push_back(r);
        host::RunResult res;
        res.started = true;
        return res;
      });
    }
    host::headless::set_script("answer ok\nanswer ok\n");
    write(root_ / "enviroment.nfo", "enviroment_path(" + (root_ / "none").string() + "/)\r\n");
    int code = -1;
    testing::internal::CaptureStderr();
    try {
      find_resources_folder();
      ADD_FAILURE() << "returned without a resources folder";
    } catch (const ProgramEnded& e) {
      code = e.code;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    host::set_run_handler(nullptr);
    unsetenv("TELDRUM_RUN_REAL");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("could not find the Resources folder"), std::string::npos) << err;
    EXPECT_NE(err.find((root_ / "none").string()), std::string::npos) << err;
    int boxes = 0;
    for (const std::string& l : host::transcript_lines())
      if (l.find("box caption=\"KavroGUI Could not initialize\"") == 0) ++boxes;
    EXPECT_EQ(boxes, c.boxes);
    if (c.unstartable) {
      int runs = 0;
      for (const std::string& l : host::transcript_lines())
        if (l.find("run \"C:\\\\Program Files\\\\Internet Explorer\\\\IEXPLORE.EXE\"") == 0) ++runs;
      EXPECT_EQ(runs, 1) << "the browser was tried";
    } else if (c.browser) {
      ASSERT_EQ(started.size(), 1u);
      EXPECT_EQ(started[0].program, "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE");
      ASSERT_EQ(started[0].args.size(), 1u);
      EXPECT_NE(started[0].args[0].find("Resources.zip"), std::string::npos);
    } else {
      EXPECT_TRUE(started.empty());
    }
  }
}

TEST_F(StartFixture, ColoursKeepDefaultsAndTheLaterKeyWins) {
  set_gui_colour(17, 0x123456);
  load_colours();  // no file: the defaults
  EXPECT_EQ(gui_colour(1), make_colour(208, 219, 241));
  EXPECT_EQ(gui_colour(3), make_colour(116, 127, 155));
  EXPECT_EQ(gui_colour(6), make_colour(44, 0, 255));
  EXPECT_EQ(gui_colour(13), make_colour(255, 230, 23));
  EXPECT_EQ(gui_colour(16), make_colour(0, 0, 0));
  EXPECT_EQ(gui_colour(17), Colour(0x123456));  // no default of its own
  EXPECT_EQ(gui_colour(0), 0u);
  EXPECT_EQ(gui_colour(19), 0u);

  write("colours.dat",
        "Window_Title(300,x,10)\r\nmenu_active_text(1,2,3)\r\nButton_Text_Skin(4,5,6)\r\n"
        "Unknown(9,9,9)\r\n\r\nButton_Activated_Text_Skin(7,8,9)\r\nComments(1,1)\r\n");
  load_colours();
  EXPECT_EQ(gui_colour(4), make_colour(300, 0, 10));
  EXPECT_EQ(gui_colour(16), make_colour(4, 5, 6));
  EXPECT_EQ(gui_colour(18), make_colour(7, 8, 9));
  EXPECT_EQ(gui_colour(10), make_colour(1, 1, 0));
  EXPECT_EQ(gui_colour(1), make_colour(208, 219, 241));
}

TEST_F(StartFixture, MetricsGiveTheTextBoxLineWidth) {
  load_metrics();
  EXPECT_EQ(textbox_size(), 2);
  write("metrics.dat", "Other(9)\r\ntextbox_size(5)\r\n");
  load_metrics();
  EXPECT_EQ(textbox_size(), 5);
  fs::remove("metrics.dat");
  load_metrics();
  EXPECT_EQ(textbox_size(), 2);
}

// The three settings files take every line end, and a line past the file
// module's line bound or a file past a megabyte ends the reading there, as
// the end of the file: the first of two keys is read, the second only when
// it comes before the bound.
TEST_F(StartFixture, SettingsFilesTakeEveryLineEndAndAreReadUpToTheirBounds) {
  fs::create_directories(root_ / "Resources");
  struct Reader {
    const char* file;
    std::string first, last;
    std::function<void()> load;
    std::function<bool()> first_read, last_read;
  };
  const Reader readers[] = {
      {"enviroment.nfo", "screensaver_time(2)", "skin(green)", [] { find_resources_folder(); },
       [] { return screensaver_time() == 120000; }, [] { return configured_skin() == "green"; }},
      {"colours.dat", "Button_Text_Skin(4,5,6)", "Button_Activated_Text_Skin(7,8,9)", [] { load_colours(); },
       [] { return gui_colour(16) == make_colour(4, 5, 6); }, [] { return gui_colour(18) == make_colour(7, 8, 9); }},
      {"metrics.dat", "textbox_size(4)", "textbox_size(5)", [] { load_metrics(); },
       [] { return textbox_size() == 4 || textbox_size() == 5; }, [] { return textbox_size() == 5; }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.file);
    const std::string path = (root_ / r.file).string();
    const std::string first = r.first + "\r\n", last = r.last + "\r\n";
    const std::int64_t past = line_ends::lines_past(std::int64_t(1) << 20, first.size(), last.size(), 1023);
    struct Case {
      std::string what;
      std::function<bool()> write;
      bool last_read;
    };
    std::vector<Case> cases;
    for (const line_ends::Style& style : line_ends::styles()) {
      const std::string bytes = line_ends::joined({r.first, r.last}, style);
      cases.push_back({style.name, [=] { return line_ends::write_with_zeros(path, bytes, std::int64_t(bytes.size())); }, true});
    }
    cases.push_back({"zero bytes without end after the first key",
                     [&] { return line_ends::write_endless(path, first); }, false});
    cases.push_back({"a line past the line bound before the last key",
                     [&] { return line_ends::write_with_zero_lines(path, first, std::int64_t(TEXT_LINE_BYTES) + 1, 1, last); },
                     false});
    if (r.file != std::string("enviroment.nfo")) {  // there any other line ends the reading
      cases.push_back({"the last key past the file bound",
                       [&] { return line_ends::write_with_zero_lines(path, first, 1023, past, last); }, false});
      cases.push_back({"the last key within the file bound",
                       [&] { return line_ends::write_with_zero_lines(path, first, 1023, past - 1, last); }, true});
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      start_module_reset();
      ASSERT_TRUE(c.write());
      r.load();
      EXPECT_TRUE(r.first_read());
      EXPECT_EQ(r.last_read(), c.last_read);
      EXPECT_EQ(fs::current_path(), root_);
    }
    fs::remove(path);
  }
}

TEST_F(StartFixture, ParametersAndTheirDefaults) {
  const int defaults[] = {0, 2, 11, 220, 10, 3, 0, 0, 1};
  for (int n = 0; n <= 9; ++n) EXPECT_EQ(get_gui_parameter(n), n <= 8 ? defaults[n] : 0) << n;
  set_gui_parameter(9, 5);
  EXPECT_EQ(get_gui_parameter(9), 0);
  set_gui_parameter(8, 2);
  EXPECT_EQ(get_gui_parameter(8), 0);
  set_gui_parameter(8, 1);
  EXPECT_EQ(get_gui_parameter(8), 1);
  clear_transparent_regions_flag();
  EXPECT_EQ(get_gui_parameter(8), 0);
  set_gui_parameter(6, 17);
  set_gui_parameter(7, -3);
  EXPECT_EQ(get_gui_parameter(6), 17);
  EXPECT_EQ(get_gui_parameter(7), -3);
}

TEST_F(StartFixture, CursorNames) {
  make_skin("skin1");
  start_gui("default");
  const std::string R = resources_folder();
  EXPECT_EQ(cursor_file_for_name("normal"), R + "Pointers\\Arrow.cur");
  EXPECT_EQ(cursor_file_for_name("Arrow"), R + "Pointers\\Arrow.cur");
  EXPECT_EQ(cursor_file_for_name("magnify"), R + "Pointers\\Magnifier.cur");
  EXPECT_EQ(cursor_file_for_name("C:\\x.cur"), "C:\\x.cur");
  EXPECT_EQ(store_cursor_file("ring"), R + "Pointers\\Ring.cur");
  EXPECT_EQ(current_cursor_file(), R + "Pointers\\Ring.cur");
  apply_cursor_file("a.cur");
  EXPECT_EQ(current_cursor_file(), "a.cur");
}

TEST_F(StartFixture, ClipboardGoesOutOnlyWhenChanged) {
  host::clipboard_set("the user's");
  make_skin("skin1");
  start_gui("");
  EXPECT_EQ(get_gui_clipboard(), "the user's");
  host::clipboard_set("changed outside");
  export_gui_clipboard();
  EXPECT_EQ(host::clipboard_get(), "changed outside");
  set_gui_clipboard("mine");
  export_gui_clipboard();
  EXPECT_EQ(host::clipboard_get(), "mine");
}

TEST_F(StartFixture, SmallServices) {
  EXPECT_EQ(gui_version(), "0.6999.9");
  EXPECT_EQ(scale_to_window_width(3, 7), 3 * (640 / 7));
  EXPECT_EQ(scale_to_window_height(2, -5), 2 * (480 / -5));
  EXPECT_EQ(scale_to_window_width(3, 0), 0);
  write("here.txt", "x");
  EXPECT_TRUE(gui_file_exists("here.txt"));
  EXPECT_FALSE(gui_file_exists("missing.txt"));
  fs::create_directories("folder");
  EXPECT_FALSE(gui_file_exists("folder"));
  write_session_log();
  write_session_log();
  std::FILE* f = std::fopen("KavroGUI_stats.dat", "rb");
  ASSERT_NE(f, nullptr);
  char buf[512] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n),
            "KavroGUI SESSION START 0.6999.9------------------\r\nSESSION END---------------------------------\r\n"
            "KavroGUI SESSION START 0.6999.9------------------\r\nSESSION END---------------------------------\r\n");
}

// ---------------------------------------------------------------- start_gui

// Where the packing rule puts each picture: rows from (2, 2), a new row once
// x reaches 1821, and the load position below the lowest piece after
// (below the tallest one when they fill one row).
void expect_packed(int wide) {
  int x = 1, y = 1, tallest = 1, bottom = 0;
  auto names = StartFixture::skin_names();
  for (int k = 1; k <= 42; ++k) {
    const std::string& n = names[k - 1];
    SCOPED_TRACE(n);
    EXPECT_EQ(picture_attribute(n, "X"), x + 1);
    EXPECT_EQ(picture_attribute(n, "Y"), y + 1);
    EXPECT_EQ(picture_attribute(n, "SIZEX"), StartFixture::gen_w(k, wide) - 1);
    EXPECT_EQ(picture_attribute(n, "SIZEY"), StartFixture::gen_h(k) - 1);
    // the picture's own colour stands in its cells
    EXPECT_EQ(get_picture_memory_pixel(x + 2, y + 2), make_colour(k, 2 * k, 3 * k));
    tallest = std::max(tallest, StartFixture::gen_h(k) - 1);
    bottom = std::max(bottom, y + 1 + StartFixture::gen_h(k));  // its last row of cells
    x += StartFixture::gen_w(k, wide) - 1 + 2;
    if (x >= 1821) {
      x = 1;
      y += tallest + 2;
    }
  }
  EXPECT_EQ(load_position_x(), 1);
  EXPECT_EQ(load_position_y(), std::max(tallest + 3, bottom));
  if (y == 1) {
    EXPECT_EQ(load_position_y(), tallest + 3);
  }
  // A picture loaded next shares no cell with a piece: its first row of
  // cells lies below the last row of every piece.
  for (const std::string& n : names)
    EXPECT_LT(picture_attribute(n, "Y") + picture_attribute(n, "SIZEY") + 1, load_position_y() + 1) << n;
}

TEST_F(StartFixture, DefaultGivesSkinOneAndPacksEveryPicture) {
  make_skin("skin1");
  fs::create_directories("sub");
  EXPECT_EQ(start_gui("DEFAULT"), "skin1");
  EXPECT_EQ(fs::current_path(), root_);  // the current folder is put back
  EXPECT_EQ(get_transparent_colour(), make_colour(123, 123, 0));
  expect_packed(3);
  // the piece sizes are cached for the frame painter
  EXPECT_EQ(window_piece_sizes().exit_w, picture_attribute("btnexit", "SIZEX"));
  EXPECT_EQ(title_piece_sizes().downright_y, picture_attribute("downright", "SIZEY"));
}

TEST_F(StartFixture, WidePicturesGoOnInLaterRows) {
  make_skin("skin1", 70);  // 42 pictures of about 72 pixels need two rows
  EXPECT_EQ(start_gui("skin1"), "skin1");
  expect_packed(70);
  EXPECT_GT(picture_attribute("btncmainlight", "Y"), 2);
}

TEST_F(StartFixture, ConfiguredSkinAndColoursOfTheSkin) {
  make_skin("skin1");
  make_skin("blue");
  write(root_ / "Resources" / "blue" / "colours.dat", "Window_Background(1,2,3)\r\n");
  write(root_ / "Resources" / "blue" / "metrics.dat", "Textbox_Size(4)\r\n");
  write(root_ / "enviroment.nfo", "skin(blue)\r\n");
  EXPECT_EQ(start_gui("default"), "blue");
  EXPECT_EQ(gui_colour(1), make_colour(1, 2, 3));
  EXPECT_EQ(textbox_size(), 4);
  // an asked-for skin beats the configured one
  EXPECT_EQ(start_gui("skin1"), "skin1");
  EXPECT_EQ(gui_colour(1), make_colour(208, 219, 241));
}

TEST_F(StartFixture, MissingSkinShowsTheBoxAndFallsBack) {
  make_skin("skin1");
  const char* asked[] = {"blue", "../skin1", "skin1/Window", "..", "a:b", "x\\..\\skin1"};
  for (const char* skin : asked) {
    SCOPED_TRACE(skin);
    host::transcript_clear();
    host::headless::set_script("answer ok\n");
    EXPECT_EQ(start_gui(skin), "skin1");
    ASSERT_FALSE(host::transcript_lines().empty());
    const std::string& l = host::transcript_lines().back();
    const std::string text = "Could not find " + std::string(skin) +
                             " skin.. \nYou could try to download it from the VELMO website..\n"
                             "Continuing with default skin..";
    EXPECT_EQ(l, "box caption=" + host::transcript_quote(" ") + " text=" + host::transcript_quote(text) +
                     " buttons=OK icon=I answer=ok");
    EXPECT_EQ(fs::current_path(), root_);
  }
}

TEST_F(StartFixture, MissingSkinOneStopsTheProgram) {
  fs::create_directories(root_ / "Resources");
  host::headless::set_script("answer ok\n");
  try {
    start_gui("default");
    FAIL();
  } catch (const ProgramEnded& e) {
    EXPECT_NE(e.code, 0);
  }
}

TEST_F(StartFixture, RegionOnlyWhenParameterEightIsOn) {
  make_skin("skin1");
  set_gui_parameter(8, 0);
  start_gui("default");
  EXPECT_EQ(window_region_count(), 0);
  set_gui_parameter(8, 1);
  start_gui("default");
  EXPECT_EQ(window_region_count(), 1);
  // "enviroment.nfo" switches it on again
  set_gui_parameter(8, 0);
  write("enviroment.nfo", "transparent_window_regions(0)\r\n");
  start_gui("default");
  EXPECT_EQ(window_region_count(), 2);
}
