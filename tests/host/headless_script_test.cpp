// The headless script: its pacing on the virtual clock, the close after its
// end, message-box answers, snapshots and PNG files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "host/clock.h"
#include "host/display.h"
#include "host/headless.h"
#include "host/start_folder.h"
#include "host/transcript.h"

using namespace host;

namespace {

class HeadlessScript : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TELDRUM_BACKEND", "headless", 1);
    headless::reset();
  }
  void open() {
    ASSERT_TRUE(create_window("t", 32, 16));
    Message m;
    ASSERT_TRUE(peek_message(m));
    ASSERT_TRUE(peek_message(m));
  }
};

TEST_F(HeadlessScript, GetMessageJumpsToEachDueTime) {
  headless::set_script(
      "move 1 1\n"
      "key A\n"
      "wait 100\n"
      "key B\n"
      "pace 5\n"
      "key C\n"
      "wait 0\n"
      "key D\n");
  open();
  struct Step {
    std::uint32_t type;
    std::uint64_t at;
  } want[] = {
      {MSG_SETCURSOR, 20}, {MSG_MOUSEMOVE, 20}, {MSG_KEYDOWN, 40}, {MSG_KEYUP, 40},
      {MSG_KEYDOWN, 140},  {MSG_KEYUP, 140},    {MSG_KEYDOWN, 145}, {MSG_KEYUP, 145},
      {MSG_KEYDOWN, 145},  {MSG_KEYUP, 145},
      {MSG_CLOSE, 150},  // one more gap after the script's end
      {MSG_NULL, 150},   {MSG_NULL, 150},
  };
  for (const auto& w : want) {
    Message m;
    get_message(m);
    EXPECT_EQ(m.type, w.type);
    EXPECT_EQ(now_ms(), w.at) << "message " << std::hex << w.type;
  }
  EXPECT_FALSE(headless::script_pending());
}

TEST_F(HeadlessScript, OneCommandPerEmptyQueuePump) {
  headless::set_script("key A\nkey B\n");
  open();
  advance_virtual_ms(1000);  // both would be due by their gaps alone
  Message m;
  ASSERT_TRUE(peek_message(m));
  EXPECT_EQ(m.wparam, (std::uint32_t)'A');
  ASSERT_TRUE(peek_message(m));
  EXPECT_EQ(m.type, MSG_KEYUP);
  // B comes a gap after A was delivered; peeks without a sleep move the
  // clock on by 1 ms every 64 of them.
  int peeks = 0;
  while (!peek_message(m) && peeks < 100000) ++peeks;
  EXPECT_EQ(m.wparam, (std::uint32_t)'B');
  EXPECT_EQ(now_ms(), 1020u);
  EXPECT_GE(peeks, 20 * 64 - 64);
  EXPECT_LE(peeks, 20 * 64 + 64);
}

TEST_F(HeadlessScript, SleepsLetTheNextCommandCome) {
  headless::set_script("key A\n");
  open();
  Message m;
  EXPECT_FALSE(peek_message(m));
  sleep_ms(10);  // 15.625 ms
  EXPECT_FALSE(peek_message(m));
  sleep_ms(10);  // 31.25 ms: due
  ASSERT_TRUE(peek_message(m));
  EXPECT_EQ(m.type, MSG_KEYDOWN);
}

TEST_F(HeadlessScript, NoWindowNoCloseAndNoHang) {
  Message m;
  get_message(m);
  EXPECT_EQ(m.type, MSG_NULL);
  EXPECT_FALSE(peek_message(m));
  // The close waits for a window.
  open();
  get_message(m);
  EXPECT_EQ(m.type, MSG_CLOSE);
  get_message(m);
  EXPECT_EQ(m.type, MSG_NULL);
}

TEST_F(HeadlessScript, AnswersAreTakenInOrderAndBadLinesIgnored) {
  headless::set_script(
      "# a comment\n"
      "answer yes\n"
      "bogus 1 2\n"
      "answer maybe\n"
      "move 1\n"
      "click 1 2 sideways\n"
      "key NOPE\n"
      "wait -3\n"
      "date 2026-13-01 00:00:00\n"
      "snapshot ../x\n"
      "   answer   Cancel  \r\n");
  std::string w;
  ASSERT_TRUE(headless::take_answer(w));
  EXPECT_EQ(w, "yes");
  ASSERT_TRUE(headless::take_answer(w));
  EXPECT_EQ(w, "cancel");
  EXPECT_FALSE(headless::take_answer(w));
  // Nothing timed is left: only the close after the end, once a window exists.
  open();
  Message m;
  get_message(m);
  EXPECT_EQ(m.type, MSG_CLOSE);
  EXPECT_EQ(now_ms(), 20u);
}

TEST_F(HeadlessScript, DateSetsTheCalendar) {
  headless::set_script("date 2030-06-15 08:30:00\n");
  LocalTime t = local_time();
  EXPECT_EQ(t.year, 2030);
  EXPECT_EQ(t.month, 6);
  EXPECT_EQ(t.day, 15);
  EXPECT_EQ(t.hour, 8);
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.day_of_week, 6);  // a Saturday
}

TEST_F(HeadlessScript, SnapshotIsWrittenAndReadsBackEqual) {
  auto dir = std::filesystem::temp_directory_path() / "headless_snapshot_test";
  std::filesystem::create_directories(dir);
  setenv("TELDRUM_SNAPSHOTS", dir.c_str(), 1);
  headless::set_script("snapshot first\n");
  open();
  Surface& fb = framebuffer();
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) fb.pixels[y * fb.width + x] = (Colour)(x * 8 | (y * 16) << 8 | (x ^ y) << 16);
  transcript_clear();
  Message m;
  get_message(m);  // the snapshot is taken on the way; the close comes next
  EXPECT_EQ(m.type, MSG_CLOSE);
  unsetenv("TELDRUM_SNAPSHOTS");
  std::string path = (dir / "first.png").string();
  ASSERT_EQ(transcript_lines().size(), 1u);
  EXPECT_EQ(transcript_lines()[0], "snapshot first " + path);
  Surface back;
  ASSERT_TRUE(headless::load_png(path, back));
  EXPECT_EQ(back.width, fb.width);
  EXPECT_EQ(back.height, fb.height);
  EXPECT_EQ(back.pixels, fb.pixels);
  std::filesystem::remove_all(dir);
}

TEST_F(HeadlessScript, RelativePathsOfTheVariablesAreTakenFromTheStartFolder) {
  // The program changes folder while it runs; a relative snapshot folder,
  // script or transcript still names the place it named at start.
  const std::filesystem::path start = start_folder();
  auto away = std::filesystem::temp_directory_path() / "headless_start_folder_away";
  std::filesystem::create_directories(away);
  const auto was = std::filesystem::current_path();
  std::filesystem::current_path(away);
  setenv("TELDRUM_SNAPSHOTS", "shots/here", 1);
  setenv("TELDRUM_TRANSCRIPT", "/abs/t.txt", 1);
  EXPECT_EQ(headless::snapshot_folder(), (start / "shots/here").string());
  EXPECT_EQ(environment_path("TELDRUM_TRANSCRIPT"), "/abs/t.txt");
  unsetenv("TELDRUM_SNAPSHOTS");
  unsetenv("TELDRUM_TRANSCRIPT");
  EXPECT_EQ(headless::snapshot_folder(), ".");
  EXPECT_EQ(environment_path("TELDRUM_TRANSCRIPT"), "");
  std::filesystem::current_path(was);
  std::filesystem::remove_all(away);
}

TEST_F(HeadlessScript, AScriptFileTooLargeOrUnreadableGivesOneLineAndAnEmptyScript) {
  const auto dir = std::filesystem::temp_directory_path() / "headless_script_file_test";
  std::filesystem::create_directories(dir);
  const size_t max = headless::MAX_SCRIPT_BYTES;
  auto write = [&](const char* name, const std::string& bytes) {
    const std::string path = (dir / name).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  };
  auto fifo = [&] {
    const std::string path = (dir / "fifo").string();
    std::filesystem::remove(path);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  };
  // A key press, then comment bytes up to the size asked for.
  auto script_of = [](size_t size) {
    std::string s = "key A\n#";
    s.resize(size - 1, '#');
    return s + "\n";
  };
  struct Case {
    const char* what;
    std::string path;
    bool taken;
    const char* line;  // what the one line on standard error holds
  } cases[] = {
      // not files: refused at the open, never waited for or read
      {"an endless device", "/dev/zero", false, "is not a file"},
      {"a FIFO with nobody writing", fifo(), false, "is not a file"},
      {"one byte over the largest size", write("over.txt", script_of(max + 1)), false, "is larger than"},
      {"the largest size", write("largest.txt", script_of(max)), true, nullptr},
      {"a missing file", (dir / "missing.txt").string(), false, "cannot be read"},
      {"a folder", dir.string(), false, "cannot be read"},
  };
  // A case that waits for good ends the test program instead (after far
  // longer than the cases take on a loaded machine).
  ::alarm(120);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::set_script("key B\n");  // replaced in every case
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(headless::load_script_file(c.path), c.taken);
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (c.line) {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_NE(err.find(c.line), std::string::npos) << err;
      EXPECT_NE(err.find("running an empty script"), std::string::npos) << err;
      EXPECT_FALSE(headless::script_pending()) << "nothing is left of the script before";
    } else {
      EXPECT_EQ(err, "");
      EXPECT_TRUE(headless::script_pending());
    }
  }
  ::alarm(0);
  // The file that was taken is the script: its key comes, then the close.
  headless::load_script_file((dir / "largest.txt").string());
  open();
  Message m;
  get_message(m);
  EXPECT_EQ(m.type, MSG_KEYDOWN);
  EXPECT_EQ(m.wparam, (std::uint32_t)'A');
  std::filesystem::remove_all(dir);
}

TEST(Png, BadFilesAndEmptySurfaces) {
  Surface s;
  EXPECT_FALSE(headless::save_png(s, "/tmp/never.png"));
  Surface one(1, 1, false, 0x123456);
  EXPECT_FALSE(headless::save_png(one, "/nonexistent-folder/x.png"));
  EXPECT_FALSE(headless::load_png("/nonexistent-folder/x.png", s));
  auto path = std::filesystem::temp_directory_path() / "headless_not_a_png.png";
  { std::FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("not a png at all", f); std::fclose(f); }
  EXPECT_FALSE(headless::load_png(path.string(), s));
  std::filesystem::remove(path);
}

}  // namespace
