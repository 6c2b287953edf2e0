// The display's shared part on the headless backend: the message queue, the
// messages of mouse, keys and window, the key state, cursors and clipboard.
#include "host/display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "host/clock.h"
#include "host/display_backend.h"
#include "host/headless.h"
#include "host/keymap.h"

using namespace host;

namespace {

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TELDRUM_BACKEND", "headless", 1);
    headless::reset();
  }
  // Opens the window and takes its show and activate messages.
  void open(int w = 64, int h = 48) {
    // Creating the window queues a show (1) and then an activate (1); open takes both, so tests
    // see only the messages their scripts cause.
    ASSERT_TRUE(create_window("test", w, h));
    Message m;
    ASSERT_TRUE(peek_message(m));
    ASSERT_EQ(m.type, MSG_SHOWWINDOW);
    ASSERT_EQ(m.wparam, 1u);
    ASSERT_TRUE(peek_message(m));
    ASSERT_EQ(m.type, MSG_ACTIVATE);
    ASSERT_EQ(m.wparam, 1u);
  }
  // Every message up to the script's end (and the close after it).
  std::vector<Message> drain() {
    std::vector<Message> out;
    // The bound turns an endless message stream into a failure instead of a hang; MSG_NULL after
    // the final close ends the loop.
    for (int i = 0; i < 10000; ++i) {
      Message m;
      get_message(m);
      if (m.type == MSG_NULL) break;
      out.push_back(m);
    }
    return out;
  }
};

struct Expect {
  std::uint32_t type;
  std::uint32_t wparam;
};

void expect_messages(const std::vector<Message>& got, const std::vector<Expect>& want) {
  // An assert, so the loop below only indexes within both vectors.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].type, want[i].type) << "message " << i;
    EXPECT_EQ(got[i].wparam, want[i].wparam) << "message " << i;
  }
}

TEST_F(DisplayTest, BackendIsHeadlessWithVirtualClock) {
  EXPECT_EQ(backend_name(), "headless");
  EXPECT_TRUE(is_headless());
  EXPECT_TRUE(virtual_clock());
  EXPECT_EQ(now_ms(), 0u);
}

TEST_F(DisplayTest, PostedMessagesComeBackInOrder) {
  post_message({MSG_PAINT, 0, 0, 0});
  post_message({MSG_KEYDOWN, 65, 0, 0});
  Message m;
  EXPECT_TRUE(message_waiting());
  // peek_message takes the message off the queue, which is why the following get_message returns
  // the second one.
  ASSERT_TRUE(peek_message(m));
  EXPECT_EQ(m.type, MSG_PAINT);
  get_message(m);
  EXPECT_EQ(m.type, MSG_KEYDOWN);
  EXPECT_EQ(m.wparam, 65u);
}

TEST_F(DisplayTest, WindowSizeIsClamped) {
  // A width of 0 becomes 1 and a height of 99999 becomes 8192; the second create_window replaces
  // the first window's framebuffer.
  ASSERT_TRUE(create_window("w", 0, 99999));
  EXPECT_EQ(framebuffer().width, 1);
  EXPECT_EQ(framebuffer().height, 8192);
  ASSERT_TRUE(create_window("w", 640, 480));
  EXPECT_EQ(framebuffer().width, 640);
  EXPECT_EQ(framebuffer().pixels.size(), 640u * 480u);
  destroy_window();
  EXPECT_FALSE(window_exists());
}

TEST_F(DisplayTest, ScreenSizeDefault) {
  EXPECT_EQ(screen_width(), 1024);
  EXPECT_EQ(screen_height(), 768);
}

// Windows sends WM_SETCURSOR before each move and button message.
TEST_F(DisplayTest, PointerMessagesComeAfterSetCursor) {
  headless::set_script("move 10 20\nclick 5 6 right\ndown middle\nup middle\n");
  open();
  auto got = drain();
  // Every pointer message is preceded by a SETCURSOR. A click is a move plus a down and an up, and
  // the script's end adds a close.
  expect_messages(got, {{MSG_SETCURSOR, 0}, {MSG_MOUSEMOVE, 0},
                        {MSG_SETCURSOR, 0}, {MSG_MOUSEMOVE, 0},
                        {MSG_SETCURSOR, 0}, {MSG_RBUTTONDOWN, 0},
                        {MSG_SETCURSOR, 0}, {MSG_RBUTTONUP, 0},
                        {MSG_SETCURSOR, 0}, {MSG_MBUTTONDOWN, 0},
                        {MSG_SETCURSOR, 0}, {MSG_MBUTTONUP, 0},
                        {MSG_CLOSE, 0}});
  // got[1] is the first move, got[3] the click's move, got[5] the right button down, and got[9]
  // the middle button down.
  EXPECT_EQ(got[1].x, 10);
  EXPECT_EQ(got[1].y, 20);
  EXPECT_EQ(got[3].x, 5);
  EXPECT_EQ(got[5].y, 6);
  // The middle button goes down where the pointer stands.
  EXPECT_EQ(got[9].x, 5);
  EXPECT_EQ(got[9].y, 6);
}

TEST_F(DisplayTest, AltHeldAltItselfAndF10GiveSystemKeys) {
  headless::set_script(
      "key ALT\nkey F10\nkeydown ALT\nkey X\nkeyup ALT\nkey X\n"
      "keydown CONTROL\nkeydown ALT\nkey X\nkeyup ALT\nkeyup CONTROL\n");
  open();
  // ALT pressed alone, F10 (121), and any key while Alt is held arrive as system keys; once Alt is
  // released, X is a plain key again.
  expect_messages(drain(), {{MSG_SYSKEYDOWN, 18}, {MSG_SYSKEYUP, 18},
                            {MSG_SYSKEYDOWN, 121}, {MSG_SYSKEYUP, 121},
                            {MSG_SYSKEYDOWN, 18}, {MSG_SYSKEYDOWN, 88}, {MSG_SYSKEYUP, 88},
                            {MSG_SYSKEYUP, 18},
                            {MSG_KEYDOWN, 88}, {MSG_KEYUP, 88},
                            // With Control held too, Alt and a key are plain keys.
                            {MSG_KEYDOWN, 17}, {MSG_SYSKEYDOWN, 18}, {MSG_KEYDOWN, 88},
                            {MSG_KEYUP, 88}, {MSG_SYSKEYUP, 18}, {MSG_KEYUP, 17},
                            {MSG_CLOSE, 0}});
}

TEST_F(DisplayTest, TypePressesUsKeysWithShiftAroundShiftedOnes) {
  // Letters are sent as their upper-case key codes. Shift is wrapped around upper-case letters and
  // around '!', which is Shift with the '1' key, and ';' is VK_OEM_1.
  headless::set_script("type aB1!;\n");
  open();
  expect_messages(drain(), {{MSG_KEYDOWN, 'A'}, {MSG_KEYUP, 'A'},
                            {MSG_KEYDOWN, VK_SHIFT}, {MSG_KEYDOWN, 'B'}, {MSG_KEYUP, 'B'},
                            {MSG_KEYUP, VK_SHIFT},
                            {MSG_KEYDOWN, '1'}, {MSG_KEYUP, '1'},
                            {MSG_KEYDOWN, VK_SHIFT}, {MSG_KEYDOWN, '1'}, {MSG_KEYUP, '1'},
                            {MSG_KEYUP, VK_SHIFT},
                            {MSG_KEYDOWN, VK_OEM_1}, {MSG_KEYUP, VK_OEM_1},
                            {MSG_CLOSE, 0}});
}

TEST_F(DisplayTest, KeyNamesAndCodes) {
  struct Case {
    const char* name;
    int vk;
  } cases[] = {{"ENTER", 13}, {"escape", 27}, {"Tab", 9},    {"F1", 112},   {"F12", 123},
               {"LEFT", 37},  {"RIGHT", 39},  {"UP", 38},    {"DOWN", 40},  {"HOME", 36},
               {"END", 35},   {"DELETE", 46}, {"BACKSPACE", 8}, {"SPACE", 32}, {"SHIFT", 16},
               {"CONTROL", 17}, {"ALT", 18},  {"a", 65},     {"Z", 90},     {"7", 55},
               {"65", 65},    {"255", 255},   {"256", 0},    {"F25", 0},    {"NOPE", 0},
               {"", 0}};
  // Names ignore case, and single letters and digits give their own codes. Decimal numbers up to
  // 255 are taken as codes, while 256, F25, unknown names and the empty name give 0.
  for (const auto& c : cases) EXPECT_EQ(vk_from_name(c.name), c.vk) << c.name;
}

TEST_F(DisplayTest, KeyStateFollowsDeliveredMessages) {
  headless::set_script("keydown SHIFT\nkeyup SHIFT\n");
  open();
  Message m;
  get_message(m);
  ASSERT_EQ(m.type, MSG_KEYDOWN);
  // key_state changes only when the message is taken, and the 0x8000 bit means the key is down.
  EXPECT_TRUE(key_state(VK_SHIFT) & 0x8000);
  get_message(m);
  ASSERT_EQ(m.type, MSG_KEYUP);
  EXPECT_FALSE(key_state(VK_SHIFT) & 0x8000);
}

TEST_F(DisplayTest, AsyncStateLatchesAPressUntilQueried) {
  headless::set_script("key A\nkeydown B\n");
  open();
  Message m;
  get_message(m);  // A down; A up is already queued with it
  // The low bit latches a press since the last query, and the 0x8000 bit means the key is still
  // down. Codes 0 and 1000 fall outside the table and give 0.
  EXPECT_EQ(async_key_state('A'), 1);  // not down, pressed since the last query
  EXPECT_EQ(async_key_state('A'), 0);  // the latch is cleared
  get_message(m);
  // The first get returns A's up, the second B's down.
  get_message(m);
  ASSERT_EQ(m.wparam, (std::uint32_t)'B');
  EXPECT_EQ((std::uint16_t)async_key_state('B'), 0x8001);
  EXPECT_EQ((std::uint16_t)async_key_state('B'), 0x8000);
  EXPECT_EQ(async_key_state(0), 0);
  EXPECT_EQ(async_key_state(1000), 0);
}

TEST_F(DisplayTest, CapsLockToggleFromScriptAndKey) {
  headless::set_script("capslock on\nkey A\ncapslock off\nkey A\nkey CAPSLOCK\n");
  open();
  Message m;
  // The low bit of key_state is the Caps Lock toggle. A "capslock" command changes it at its place
  // in the script, and the CAPSLOCK key flips it on its key down.
  EXPECT_EQ(key_state(VK_CAPITAL) & 1, 1);  // a leading capslock holds at once
  get_message(m);
  get_message(m);
  EXPECT_EQ(key_state(VK_CAPITAL) & 1, 1);
  get_message(m);  // second A: the toggle went off just before it
  EXPECT_EQ(key_state(VK_CAPITAL) & 1, 0);
  get_message(m);
  get_message(m);  // Caps Lock down
  ASSERT_EQ(m.wparam, (std::uint32_t)VK_CAPITAL);
  EXPECT_EQ(key_state(VK_CAPITAL) & 1, 1);
}

TEST_F(DisplayTest, WindowCommandsGiveTheirMessages) {
  headless::set_script("deactivate\nactivate\nminimize\nrestore\npaint\nclose\n");
  open();
  // minimize and restore give SHOWWINDOW with 0 and 1, and deactivate and activate give ACTIVATE
  // with 0 and 1.
  expect_messages(drain(), {{MSG_ACTIVATE, 0}, {MSG_ACTIVATE, 1}, {MSG_SHOWWINDOW, 0},
                            {MSG_SHOWWINDOW, 1}, {MSG_PAINT, 0}, {MSG_CLOSE, 0},
                            // and the close after the script's end
                            {MSG_CLOSE, 0}});
}

// SIGTERM, SIGHUP and SIGINT close the window from outside: a signal that
// comes while the program waits for a message is the close it waits for at
// once, not after whatever input comes next.
TEST_F(DisplayTest, ACloseSignalDuringAWaitIsTheNextMessage) {
  for (const char* sig : {"TERM", "HUP", "INT"}) {
    SCOPED_TRACE(sig);
    headless::reset();
    // The long wait after the signal means a close that arrived only with the next input would
    // take far more than 1000 virtual ms.
    headless::set_script(std::string("wait 100\nsignal ") + sig + "\nwait 100000\nkey A\n");
    open();
    const std::uint64_t start = now_ms();
    Message m;
    get_message(m);
    EXPECT_EQ(m.type, MSG_CLOSE);
    EXPECT_LT(now_ms() - start, 1000u) << "the close came only with the next input";
    // Destroyed, so the next signal's case opens a new window after its reset.
    destroy_window();
  }
}

TEST_F(DisplayTest, MinimizeByTheProgramSaysHidden) {
  open();
  minimize_window();
  Message m;
  ASSERT_TRUE(peek_message(m));
  EXPECT_EQ(m.type, MSG_SHOWWINDOW);
  EXPECT_EQ(m.wparam, 0u);
}

TEST_F(DisplayTest, PointerStaysOnTheScreenWhenTheWindowMoves) {
  headless::set_script("move 10 20\n");
  open();
  Message m;
  get_message(m);
  int x, y;
  // The pointer is kept in screen coordinates, so moving the window leaves it at 10, 20.
  cursor_position(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  move_window(100, 50);
  window_position(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  cursor_position(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  get_message(m);  // the move's MOUSEMOVE
  set_cursor_position(300, 200);
  cursor_position(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
  // set_cursor_position moves the pointer without queuing a message; only the close that ends the
  // script may still be waiting.
  EXPECT_FALSE(peek_message(m) && m.type != MSG_CLOSE);
}

TEST_F(DisplayTest, Clipboard) {
  headless::set_script("clipboard α b\n");
  // No window is open and no message has been taken, yet clipboard_get already returns the
  // script's text, including its space.
  EXPECT_EQ(clipboard_get(), "α b");
  EXPECT_TRUE(clipboard_set("x"));
  EXPECT_EQ(clipboard_get(), "x");
}

// ---------------------------------------------------------------- cursor files

void put16(std::vector<std::uint8_t>& v, unsigned x) {
  // Little-endian: low byte first.
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  // Low half first, keeping the 32-bit value little-endian.
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

// A 2 x 2 cursor, 1 bit per pixel: palette black and white, top row white
// and black, bottom row black with the AND bit set (transparent), white.
std::vector<std::uint8_t> make_cur(bool cut_short = false) {
  std::vector<std::uint8_t> dib;
  put32(dib, 40);
  put32(dib, 2);
  // The height counts the colour rows and the mask rows together, so two rows of each give 4.
  put32(dib, 4);
  put16(dib, 1);
  // One plane, one bit per pixel.
  put16(dib, 1);
  // Compression, image size, both resolutions and both colour counts are all zero.
  for (int i = 0; i < 6; ++i) put32(dib, 0);
  put32(dib, 0x00000000);  // black
  put32(dib, 0x00FFFFFF);  // white
  // colour rows, bottom-up, padded to 4 bytes
  dib.insert(dib.end(), {0x40, 0, 0, 0});  // bottom: black, white
  dib.insert(dib.end(), {0x80, 0, 0, 0});  // top: white, black
  // AND mask rows, bottom-up
  dib.insert(dib.end(), {0x80, 0, 0, 0});  // bottom left transparent
  dib.insert(dib.end(), {0x00, 0, 0, 0});
  std::vector<std::uint8_t> f;
  // Reserved 0, type 2 (cursor), one image.
  put16(f, 0);
  put16(f, 2);
  put16(f, 1);
  // Width 2, height 2, two colours, and a reserved 0.
  f.insert(f.end(), {2, 2, 2, 0});
  put16(f, 1);  // hotspot x
  put16(f, 0);  // hotspot y
  put32(f, (std::uint32_t)dib.size());
  // The image starts after the 6-byte header and the one 16-byte entry, at offset 22.
  put32(f, 22);
  f.insert(f.end(), dib.begin(), dib.end());
  // Dropping six bytes from the end cuts into the mask rows.
  if (cut_short) f.resize(f.size() - 6);
  return f;
}

TEST(CursorFile, OneBitCursorWithMaskAndHotspot) {
  detail::CursorImage img;
  ASSERT_TRUE(detail::parse_cursor_file(make_cur(), img));
  EXPECT_EQ(img.width, 2);
  EXPECT_EQ(img.height, 2);
  EXPECT_EQ(img.hot_x, 1);
  EXPECT_EQ(img.hot_y, 0);
  auto px = [&](int x, int y) {
    // Packs the RGBA bytes of one pixel as 0xRRGGBBAA.
    const std::uint8_t* p = &img.rgba[(y * 2 + x) * 4];
    return (std::uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3];
  };
  EXPECT_EQ(px(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(px(1, 0), 0x000000FFu);
  // Only the alpha is checked for the transparent pixel.
  EXPECT_EQ(px(0, 1) & 0xFF, 0u);  // transparent
  EXPECT_EQ(px(1, 1), 0xFFFFFFFFu);
}

TEST(CursorFile, AnimatedCursorTakesFirstFrame) {
  auto cur = make_cur();
  std::vector<std::uint8_t> list;
  list.insert(list.end(), {'f', 'r', 'a', 'm', 'i', 'c', 'o', 'n'});
  put32(list, (std::uint32_t)cur.size());
  list.insert(list.end(), cur.begin(), cur.end());
  std::vector<std::uint8_t> ani;
  ani.insert(ani.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts the ACON tag (4), the anih header (8) and its 36 bytes, the LIST header
  // (8), and the list itself.
  put32(ani, (std::uint32_t)(4 + 8 + 36 + 8 + list.size()));
  ani.insert(ani.end(), {'A', 'C', 'O', 'N', 'a', 'n', 'i', 'h'});
  put32(ani, 36);
  for (int i = 0; i < 36; ++i) ani.push_back(0);
  ani.insert(ani.end(), {'L', 'I', 'S', 'T'});
  put32(ani, (std::uint32_t)list.size());
  ani.insert(ani.end(), list.begin(), list.end());
  detail::CursorImage img;
  ASSERT_TRUE(detail::parse_cursor_file(ani, img));
  EXPECT_EQ(img.width, 2);
  EXPECT_EQ(img.hot_x, 1);
}

TEST(CursorFile, BadFilesAreRefused) {
  detail::CursorImage img;
  std::vector<std::vector<std::uint8_t>> bad = {
      {}, {0, 0, 2, 0}, make_cur(true), {'R', 'I', 'F', 'F', 255, 255, 255, 255, 'A', 'C', 'O', 'N'}};
  auto wrong_bits = make_cur();
  // Byte 14 of the bitmap header, which starts at 22, is the bit count; 7 is not an accepted
  // depth.
  wrong_bits[22 + 14] = 7;
  bad.push_back(wrong_bits);
  auto huge_offset = make_cur();
  // Bytes 18 to 20 are the low three bytes of the entry's image offset, which then points far past
  // the file.
  huge_offset[18] = 0xFF, huge_offset[19] = 0xFF, huge_offset[20] = 0xFF;
  bad.push_back(huge_offset);
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(detail::parse_cursor_file(bad[i], img)) << i;
  EXPECT_FALSE(set_cursor_from_file("/nonexistent/x.cur"));
}

TEST_F(DisplayTest, CursorFromFile) {
  auto path = std::filesystem::temp_directory_path() / "display_test_cursor.cur";
  {
    auto bytes = make_cur();
    // The stream is a temporary, so the file is flushed and closed before it is loaded below.
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), bytes.size());
  }
  EXPECT_TRUE(set_cursor_from_file(path.string()));
  std::filesystem::remove(path);
}

}  // namespace
