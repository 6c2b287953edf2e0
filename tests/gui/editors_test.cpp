// The text-entry editors on the headless backend: scripted keys and clicks,
// paced on the virtual clock, in; the returned text, the clipboards, the
// focus and the framebuffer out.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/editors.h"
#include "gui/painters.h"
#include "gui/text_memory.h"
#include "platform/cp_text.h"
#include "turn_fixture.h"

namespace {

// Code page 1253 letters used below.
const std::string kAlphaTonos = "ά"_cp;
const std::string kBeta = "β"_cp;
const std::string kCapAlpha = "Α"_cp;
const std::string kAlpha = "α"_cp;
const std::string kPapadopoulos = "Παπαδόπουλος"_cp;

constexpr int kBoxX1 = 100, kBoxY1 = 100, kBoxX2 = 300;  // the edited box; width 200
constexpr int kFieldX = kBoxX1 + 4, kFieldY = kBoxY1 + 4;
constexpr int kSlotBox = 2, kSlotButton = 3;


class Editors : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    add_modifier_pictures();
    editors_module_reset();
    text_memory_reset();
    set_gui_clipboard("");
    set_gui_parameter(2, 11);
    set_gui_parameter(3, 220);
    set_gui_parameter(5, 3);
    create_object("lab", "LABEL", "", "", "", "", 10, 10, 60, 0);
    create_object("box", "TEXTBOX", "", "", "", "", kBoxX1, kBoxY1, kBoxX2, 0);
    create_object("btn", "BUTTON", "1", "", "", "", 10, 200, 0, 0);
    create_object("box2", "TEXTBOX", "", "", "", "", 100, 300, 300, 0);
  }
  void TearDown() override {
    text_memory_reset();
    editors_module_reset();
    start_module_reset();
    TurnFixture::TearDown();
  }

  // One edit of the box as the event turn starts it.
  std::string edit(const std::string& text, bool masked, const std::string& script) {
    host::headless::set_script(script + "wait 100000\n");
    toolkit_state().focused_object = kSlotBox;
    fill_rectangle(kBoxX1, kBoxY1, kBoxX2, kBoxY1 + text_height("A") + 8, gui_colour(7), gui_colour(7));
    set_text_cursor(kFieldX, kFieldY);
    return read_keyboard_field(text, kBoxX2 - kBoxX1, masked);
  }

  static int w(const std::string& s) { return text_width(s); }

  // Snapshots of the running edit, saved in a folder of the test's own
  // (tests may run side by side).
  std::string snapshot_path(const std::string& name) {
    const std::string shots =
        ::testing::TempDir() + "editors_shots_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(shots);
    setenv("TELDRUM_SNAPSHOTS", shots.c_str(), 1);
    return shots + "/" + name + ".png";
  }
  static host::Surface load(const std::string& path) {
    host::Surface s;
    EXPECT_TRUE(host::headless::load_png(path, s)) << path;
    return s;
  }

  // The caret of the basic editor while it waits for the key that ends the
  // script: with a blink period of 200 polls it first shows 200 polls after
  // the last key and stays until the counter, wrapped, reaches 100 again.
  // Script commands that take one snapshot before it shows and one while
  // it shows; basic_caret_at checks them.
  std::string basic_caret_snapshots() {
    snapshot_path("caret_off");
    return "wait 1500\nsnapshot caret_off\nwait 2800\nsnapshot caret_on\n";
  }
  // The basic editor's caret is the line x = end x + 2 from the field's top
  // y1 to y1 + the height of "A", end x standing just after the drawn text
  // (one star per character when masked), or the box's last column inside
  // its frame when that line would lie on the frame or past it: the two
  // snapshots differ in that line and nowhere else.
  void basic_caret_at(const std::string& text, bool masked) {
    const host::Surface off = load(snapshot_path("caret_off")), on = load(snapshot_path("caret_on"));
    ASSERT_EQ(off.pixels.size(), on.pixels.size());
    const int x = std::min(kFieldX + w(masked ? std::string(text.size(), '*') : text) + 2, kBoxX2 - 2);
    int at_caret = 0, elsewhere = 0;
    for (int py = 0; py < on.height; ++py)
      for (int px = 0; px < on.width; ++px) {
        if (off.get(px, py) == on.get(px, py)) continue;
        if (px == x && py >= kFieldY && py <= kFieldY + text_height("A") && on.get(px, py) == gui_colour(8))
          ++at_caret;
        else
          ++elsewhere;
      }
    EXPECT_EQ(elsewhere, 0) << "the caret is not at x " << x;
    if (x < on.width) {
      EXPECT_GT(at_caret, text_height("A") / 2) << "no caret at x " << x;
    }
  }
  // How many pixels of the colour lie in the rectangle.
  static int colour_in(Colour c, int x1, int y1, int x2, int y2) { return count_colour(c, x1, y1, x2, y2); }
};

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

const std::string kCtrlC = "keydown CONTROL\nkey C\nkeyup CONTROL\nwait 200\n";
const std::string kCtrlV = "keydown CONTROL\nkey V\nkeyup CONTROL\nwait 200\n";
const std::string kCtrlX = "keydown CONTROL\nkey X\nkeyup CONTROL\nwait 200\n";

struct EditCase {
  std::string what;
  char editor;            // 'A' advanced, 'B' basic
  const char* language;   // keyboard language at the start
  bool caps;              // Caps Lock
  std::string initial;
  bool masked;
  std::string keys;       // the script
  std::string returned;
  const char* clipboard_before;  // the toolkit clipboard at the start; null: as the row before left it
  std::string clipboard_after;
  int focus_after;
  std::vector<std::string> memory = {};  // Text_Memory entries
};

TEST_F(Editors, ScriptTable) {
  // A text of digits wider than the box: it opens with the caret after the
  // last digit that fits (the first whose sum of widths reaches the width).
  const std::string digits = repeat("0123456789", 4);
  int sum = 0, fits = 0;
  while (fits < int(digits.size()) && (sum += w(digits.substr(fits, 1))) < 200) ++fits;
  const std::string long_typed = digits.substr(0, fits) + "q" + digits.substr(fits);
  // The basic editor keeps the characters that end more than 2 pixels
  // before the right edge.
  int kept = 0;
  while (w(repeat("m", kept + 1)) < 200 - 2) ++kept;

  const std::string menu_text = "άλφα Xy"_cp;
  struct MenuEntry {
    const char* name;
    std::string result;
    std::string clip;
  };
  const std::vector<MenuEntry> entries = {
      {"cut", "", menu_text},
      {"copy", menu_text, menu_text},
      {"paste", "P", "P"},
      {"delete", "", "P"},
      {"upcase", "ΆΛΦΑ XY"_cp, "P"},
      {"lowercase", "άλφα xy"_cp, "P"},
      {"flip", "yX αφλά"_cp, "P"},
      {"multiple", menu_text, "P"},
      {"VELMO", menu_text, "P"},
  };

  std::vector<EditCase> cases = {
      // editor, language, caps, initial, masked, keys, returned, clip before, clip after, focus
      {"typing into an empty box", 'A', "english", false, "", false, "type xyz\nkey ENTER\n", "xyz", "", "", 2},
      {"arrows then typing in the middle", 'A', "english", false, "", false,
       "type xyz\nkey LEFT\nkey LEFT\ntype q\nkey ENTER\n", "xqyz", nullptr, "", 2},
      {"backspace at the start", 'A', "english", false, "xyz", false,
       "key LEFT\nkey LEFT\nkey LEFT\nkey BACKSPACE\nkey ENTER\n", "xyz", nullptr, "", 2},
      {"backspace in the middle", 'A', "english", false, "xyz", false, "key LEFT\nkey LEFT\nkey BACKSPACE\nkey ENTER\n",
       "yz", nullptr, "", 2},
      {"backspace at the end", 'A', "english", false, "xyz", false, "key BACKSPACE\nkey ENTER\n", "xy", nullptr, "", 2},
      {"delete at the start", 'A', "english", false, "xyz", false, "key LEFT\nkey LEFT\nkey LEFT\nkey DELETE\nkey ENTER\n",
       "yz", nullptr, "", 2},
      {"delete in the middle", 'A', "english", false, "xyz", false, "key LEFT\nkey LEFT\nkey DELETE\nkey ENTER\n", "xz",
       nullptr, "", 2},
      {"delete at the end", 'A', "english", false, "xyz", false, "key DELETE\nkey ENTER\n", "xyz", nullptr, "", 2},
      {"backspace empties and goes no further", 'A', "english", false, "ab", false,
       "key BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\ntype c\nkey ENTER\n", "c", nullptr, "", 2},
      {"escape gives the old text back", 'A', "english", false, "old", false, "type abc\nkey ESCAPE\n", "old", nullptr,
       "", 2},
      {"tab keeps the text and moves focus", 'A', "english", false, "old", false, "type abc\nkey TAB\n", "oldabc",
       nullptr, "", kSlotButton},
      {"a click outside ends like enter", 'A', "english", false, "old", false, "type abc\nclick 500 300\n", "oldabc",
       nullptr, "", 2},
      {"control and right arrow move to just after a blank", 'A', "english", false, "one two three", false,
       "keydown CONTROL\nkey LEFT\nkey LEFT\nkey LEFT\nkey RIGHT\nkeyup CONTROL\nwait 200\ntype x\nkey ENTER\n",
       "one xtwo three", nullptr, "", 2},
      {"control and left arrow from the end", 'A', "english", false, "one two three", false,
       "keydown CONTROL\nkey LEFT\nkeyup CONTROL\nwait 200\ntype x\nkey ENTER\n", "one two xthree", nullptr, "", 2},
      {"home then typing at the start", 'A', "english", false, "xyz", false, "key HOME\ntype q\nkey ENTER\n", "qxyz",
       nullptr, "", 2},
      {"end after home", 'A', "english", false, "xyz", false, "key HOME\nkey END\ntype q\nkey ENTER\n", "xyzq",
       nullptr, "", 2},
      {"shift and home go to the start", 'A', "english", false, "xyz", false,
       "keydown SHIFT\nkey HOME\nkeyup SHIFT\nwait 200\ntype q\nkey ENTER\n", "qxyz", nullptr, "", 2},
      {"home in a text wider than the box", 'A', "english", false, digits, false,
       "key HOME\ntype q\nkey END\ntype r\nkey ENTER\n", "q" + digits + "r", nullptr, "", 2},
      {"basic: home and end do nothing", 'B', "english", false, "xyz", false, "key HOME\ntype q\nkey ENTER\n",
       "xyzq", nullptr, "", 2},
      {"control and right arrow stop at the end", 'A', "english", false, "one two", false,
       "key LEFT\nkey LEFT\nkeydown CONTROL\nkey RIGHT\nkeyup CONTROL\nwait 200\ntype x\nkey ENTER\n", "one twox",
       nullptr, "", 2},
      {"the accent before a vowel", 'A', "greek", false, "", false, "key 186\ntype a\nkey ENTER\n", kAlphaTonos,
       nullptr, "", 2},
      {"the accent before a consonant", 'A', "greek", false, "", false, "key 186\ntype b\nkey ENTER\n", kBeta, nullptr,
       "", 2},
      {"the accent key twice", 'A', "greek", false, "", false, "key 186\nkey 186\nkey ENTER\n", "'", nullptr, "", 2},
      {"the Q key is the accent key in Greek too", 'A', "greek", false, "", false, "type q\ntype a\nkey ENTER\n",
       kAlphaTonos, nullptr, "", 2},
      {"in English the accent key types itself", 'A', "english", false, "", false, "key 186\ntype a\nkey ENTER\n",
       ";a", nullptr, "", 2},
      {"shift with a digit", 'A', "english", false, "", false, "keydown SHIFT\nkey 1\nkeyup SHIFT\nkey ENTER\n", "!",
       nullptr, "", 2},
      {"shift with a Latin letter", 'A', "english", false, "", false, "keydown SHIFT\nkey A\nkeyup SHIFT\nkey ENTER\n",
       "A", nullptr, "", 2},
      {"shift with a Greek letter", 'A', "greek", false, "", false, "keydown SHIFT\nkey A\nkeyup SHIFT\nkey ENTER\n",
       kCapAlpha, nullptr, "", 2},
      {"shift applies to the one key typed with it", 'A', "english", false, "", false,
       "keydown SHIFT\nkey A\nkeyup SHIFT\nwait 200\nkey B\nkey ENTER\n", "Ab", nullptr, "", 2},
      // A SHIFT press that gave its capital gives no more once released,
      // however fast the next letters come; held, it gives capitals.
      {"a capital then small letters at 30 ms", 'A', "english", false, "", false,
       "pace 30\nkeydown SHIFT\nkey A\nkeyup SHIFT\nkey B\nkey C\nkey ENTER\n", "Abc", nullptr, "", 2},
      {"a typed capital then small letters at 30 ms", 'A', "english", false, "", false,
       "pace 30\ntype Abc\nkey ENTER\n", "Abc", nullptr, "", 2},
      {"a Greek name with its capital at 30 ms", 'A', "greek", false, "", false,
       "pace 30\ntype Auqhna\nkey ENTER\n", "Αθήνα"_cp, nullptr, "", 2},
      {"a Greek name with its capital at 60 ms", 'A', "greek", false, "", false,
       "pace 60\ntype Mhxanikqow\nkey ENTER\n", "Μηχανικός"_cp, nullptr, "", 2},
      {"shift held over two letters at 30 ms", 'A', "english", false, "", false,
       "pace 30\nkeydown SHIFT\nkey A\nkey B\nkeyup SHIFT\nkey C\nkey D\nkey ENTER\n", "ABcd", nullptr, "", 2},
      // Keys that arrive together, as a fast desktop gives them: each
      // letter is shifted as SHIFT stood when it went down, the first key of
      // the edit too.
      {"shift held over the first key of an edit", 'A', "greek", false, "", false,
       "keys +SHIFT X -SHIFT\nkey ENTER\n", "Χ"_cp, nullptr, "", 2},
      {"a letter, then shift held over the next", 'A', "greek", false, "", false,
       "keys A +SHIFT X -SHIFT B\nkey ENTER\n", "αΧβ"_cp, nullptr, "", 2},
      {"shift held over two letters, then a small one", 'A', "greek", false, "", false,
       "keys +SHIFT A B -SHIFT C\nkey ENTER\n", "ΑΒψ"_cp, nullptr, "", 2},
      {"shift released before the next letter", 'A', "english", false, "", false,
       "keys +SHIFT A -SHIFT B C\nkey ENTER\n", "Abc", nullptr, "", 2},
      {"shift pressed alone latches the next letter only", 'A', "english", false, "", false,
       "pace 30\nkey SHIFT\nkey A\nkey B\nkey C\nkey ENTER\n", "Abc", nullptr, "", 2},
      {"caps lock gives capitals and ENTER still ends", 'A', "english", true, "", false, "type abc\nkey ENTER\n", "ABC",
       nullptr, "", 2},
      {"F5 types its name, F11 and F12 nothing", 'A', "english", false, "", false,
       "key F5\nkey F11\nkey F12\nkey ENTER\n", "f5", nullptr, "", 2},
      {"F1 switches the language within the edit", 'A', "english", false, "", false,
       "type a\nkey F1\ntype a\nkey ENTER\n", "a" + kAlpha, nullptr, "", 2},
      {"a click on the first character cell", 'A', "english", false, "xyz", false,
       "click " + std::to_string(kFieldX + 1) + " " + std::to_string(kFieldY + 3) + "\ntype q\nkey ENTER\n", "xqyz",
       nullptr, "", 2},
      {"a click right of the text", 'A', "english", false, "xyz", false,
       "click 250 " + std::to_string(kFieldY + 3) + "\ntype q\nkey ENTER\n", "xyzq", nullptr, "", 2},
      {"a text longer than the box opens with the caret after what fits", 'A', "english", false, digits, false,
       "type q\nkey ENTER\n", long_typed, nullptr, "", 2},
      // copy in one edit, paste in the next ones
      {"control C then escape copies", 'A', "english", false, "copied", false, kCtrlC + "key ESCAPE\n", "copied", "",
       "copied", 2},
      {"control V in another edit inserts at the caret", 'A', "english", false, "ab", false,
       "key LEFT\n" + kCtrlV + "key ENTER\n", "acopiedb", nullptr, "copied", 2},
      {"control V in a masked box does nothing", 'A', "english", false, "pw", true, kCtrlV + "key ENTER\n", "pw",
       nullptr, "copied", 2},
      {"control C in a masked box copies nothing", 'A', "english", false, "secret", true, kCtrlC + "key ENTER\n",
       "secret", nullptr, "copied", 2},
      {"control X in a masked box does nothing", 'A', "english", false, "secret", true, kCtrlX + "key ENTER\n",
       "secret", nullptr, "copied", 2},
      {"the menu's paste fills a masked box", 'A', "english", false, "secret", true,
       "move 150 108\nkey 93\nkey DOWN\nkey DOWN\nkey ENTER\nkey ENTER\n", "copied", nullptr, "copied", 2},
      {"control X cuts", 'A', "english", false, "cutme", false, kCtrlX + "type z\nkey ENTER\n", "z", nullptr, "cutme",
       2},
      {"the Greek letter on the V key pastes", 'A', "greek", false, "", false, kCtrlV + "key ENTER\n", "cutme",
       nullptr, "cutme", 2},
      // A CONTROL press spent on its shortcut makes no shortcut of the next
      // letter, however fast it comes.
      {"control V then a letter at 30 ms cuts nothing", 'A', "english", false, "ab", false,
       "pace 30\nkeydown CONTROL\nkey V\nkeyup CONTROL\ntype x\nkey ENTER\n", "abcutmex", nullptr, "cutme", 2},
      // pasted texts are text
      {"pasting \"delete\" inserts the word", 'A', "english", false, "ab", false, kCtrlV + "key ENTER\n", "abdelete",
       "delete", "delete", 2},
      {"pasting \"backspace\" inserts the word", 'A', "english", false, "ab", false, kCtrlV + "key ENTER\n",
       "abbackspace", "backspace", "backspace", 2},
      {"pasting \"enter\" does not end the edit", 'A', "english", false, "", false, kCtrlV + "type x\nkey ENTER\n",
       "enterx", "enter", "enter", 2},
      {"pasting \"tab\" moves no focus", 'A', "english", false, "", false, kCtrlV + "key ENTER\n", "tab", "tab", "tab",
       2},
      {"pasting \";\" in Greek is no accent", 'A', "greek", false, "", false, kCtrlV + "type a\nkey ENTER\n",
       ";" + kAlpha, ";", ";", 2},

      // the basic editor
      {"basic: typing is appended whatever the arrows", 'B', "english", false, "xyz", false,
       "key LEFT\nkey LEFT\ntype q\nkey ENTER\n", "xyzq", "", "", 2},
      {"basic: backspace removes the last character", 'B', "english", false, "xyz", false,
       "key BACKSPACE\nkey ENTER\n", "xy", nullptr, "", 2},
      {"basic: backspace on an empty box", 'B', "english", false, "", false, "key BACKSPACE\ntype a\nkey ENTER\n", "a",
       nullptr, "", 2},
      {"basic: delete does nothing", 'B', "english", false, "xyz", false, "key DELETE\nkey ENTER\n", "xyz", nullptr, "",
       2},
      {"basic: shift does nothing", 'B', "english", false, "", false, "keydown SHIFT\nkey A\nkeyup SHIFT\nkey ENTER\n",
       "a", nullptr, "", 2},
      {"basic: text past the width is dropped", 'B', "english", false, "", false,
       "type " + repeat("m", kept + 5) + "\nkey ENTER\n", repeat("m", kept), nullptr, "", 2},
      {"basic: escape", 'B', "english", false, "old", false, "type abc\nkey ESCAPE\n", "old", nullptr, "", 2},
      {"basic: tab", 'B', "english", false, "old", false, "type abc\nkey TAB\n", "oldabc", nullptr, "", kSlotButton},
      {"basic: a click outside", 'B', "english", false, "old", false, "type abc\nclick 500 300\n", "oldabc", nullptr,
       "", 2},
      {"basic: the accent", 'B', "greek", false, "", false, "key 186\ntype a\nkey ENTER\n", kAlphaTonos, nullptr, "", 2},
      {"basic: F1 switches the language", 'B', "english", false, "", false, "type a\nkey F1\ntype a\nkey ENTER\n",
       "a" + kAlpha, nullptr, "", 2},
      {"basic: control C, then control V appends", 'B', "english", false, "ab", false,
       kCtrlC + kCtrlV + "key ENTER\n", "abab", nullptr, "", 2},
      {"basic: control V in a masked box does nothing", 'B', "english", false, "pw", true, kCtrlV + "key ENTER\n",
       "pw", nullptr, "", 2},
      {"basic: the menu's delete by a right click", 'B', "english", false, "abc", false,
       "click 110 108 right\nkey DOWN\nkey DOWN\nkey DOWN\nkey ENTER\ntype d\nkey ENTER\n", "d", nullptr, "", 2},
      {"basic: a suggestion taken with enter", 'B', "greek", false, "", false, "type pap\nkey ENTER\nkey ENTER\n",
       "παπαδόπουλος"_cp, nullptr, "", 2, {kPapadopoulos}},
      {"basic: a suggestion removed by typing on", 'B', "greek", false, "", false, "type papo\nkey ENTER\n",
       "παπο"_cp, nullptr, "", 2, {kPapadopoulos}},
      {"basic: backspace does nothing while a suggestion shows", 'B', "greek", false, "", false,
       "type pap\nkey BACKSPACE\ntype o\nkey ENTER\n", "παπο"_cp, nullptr, "", 2, {kPapadopoulos}},
      {"basic: no suggestion in a masked box", 'B', "greek", false, "", true, "type pap\nkey ENTER\n",
       "παπ"_cp, nullptr, "", 2, {kPapadopoulos}},
  };
  // Every entry of the context menu, by the MENU key and by a right click.
  for (int i = 0; i < 9; ++i) {
    const std::string downs = repeat("key DOWN\n", i);
    for (int way = 0; way < 2; ++way) {
      const std::string open = way == 0 ? "move 150 108\nkey 93\n" : "click 150 108 right\n";
      cases.push_back({std::string("menu by ") + (way == 0 ? "key: " : "right click: ") + entries[i].name, 'A',
                       "english", false, menu_text, false, open + downs + "key ENTER\nkey ENTER\n", entries[i].result,
                       "P", entries[i].clip, 2});
    }
  }

  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    set_keyboard_field_mode(c.editor == 'A');
    keyboard_module_reset();
    set_keyboard_language(c.language);
    if (c.clipboard_before) set_gui_clipboard(c.clipboard_before);
    text_memory_reset();
    for (const auto& m : c.memory) text_memory_command("ADD", m);
    set_mouse_position(kRestX, kRestY);
    const std::string prefix = std::string("capslock ") + (c.caps ? "on" : "off") + "\n";
    try {
      EXPECT_EQ(edit(c.initial, c.masked, prefix + c.keys), c.returned);
    } catch (const ProgramEnded&) {
      ADD_FAILURE() << "the edit did not end before its script ran out";
      open();
      continue;
    }
    EXPECT_EQ(get_gui_clipboard(), c.clipboard_after);
    EXPECT_EQ(toolkit_state().focused_object, c.focus_after);
    EXPECT_TRUE(host::headless::script_pending()) << "the edit ran past its script";
  }
}

// HOME in a text wider than the box shows the text's start at once, END
// its end: the box is drawn again with the text scrolled to the caret.
TEST_F(Editors, HomeAndEndShowTheStartAndTheEndOfALongText) {
  const std::string digits = repeat("0123456789", 4);
  snapshot_path("home");
  snapshot_path("end");
  // It opens showing its start; END scrolls it to its end, HOME back.
  EXPECT_EQ(edit(digits, false, "key END\nwait 300\nsnapshot end\nkey HOME\nwait 300\nsnapshot home\nkey ENTER\n"),
            digits);
  // The same box with a short text that the box shows whole from its start:
  // its first characters stand where HOME put the long text's.
  snapshot_path("short");
  EXPECT_EQ(edit("0123", false, "wait 300\nsnapshot short\nkey ENTER\n"), "0123");
  const host::Surface home = load(snapshot_path("home")), end = load(snapshot_path("end")),
                      short_text = load(snapshot_path("short"));
  int home_differs = 0, end_differs = 0;
  for (int y = kFieldY; y < kFieldY + text_height("A"); ++y)
    for (int x = kFieldX + 3; x < kFieldX + w("012"); ++x) {
      home_differs += home.get(x, y) != short_text.get(x, y);
      end_differs += end.get(x, y) != short_text.get(x, y);
    }
  EXPECT_EQ(home_differs, 0) << "the box does not show the text's start after HOME";
  EXPECT_GT(end_differs, 0) << "the box still shows the text's start after END";
}

TEST_F(Editors, TheTextBoxOfTheEventTurnStoresTheEditedText) {
  struct TurnCase {
    const char* what;
    const char* type;
    bool advanced;
    std::string keys;
    std::string value;
    std::string before_click = "";
  };
  const std::vector<TurnCase> cases = {
      {"advanced, Greek with the accent and English after F1", "TEXTBOX", true,
       "type k\nkey 186\ntype alh\nkey F1\ntype mera\nkey ENTER\n", "κάληmera"_cp},
      {"basic, the same", "TEXTBOX", false, "type k\nkey 186\ntype alh\nkey F1\ntype mera\nkey ENTER\n",
       "κάληmera"_cp},
      {"a password box", "TEXTBOX-PASSWORD", true, "type pw\nkey ENTER\n", "πς"_cp},
      // The letter is there when the edit starts: only its own key-down
      // tells that SHIFT was down.
      {"shift held through the click, the letter right after it", "TEXTBOX", true,
       "wait 0\nkey A\nkeyup SHIFT\nkey ENTER\n", "Α"_cp, "keydown SHIFT\n"},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    create_object("name", c.type, "", "", "", "", 100, 100, 300, 0);
    keyboard_module_reset();
    set_keyboard_language("greek");
    set_keyboard_field_mode(c.advanced);
    set_mouse_position(kRestX, kRestY);
    run(c.before_click + click("name") + c.keys);
    EXPECT_EQ(object_value("name"), c.value);
  }
}

TEST_F(Editors, AMaskedBoxNeverDrawsItsCharacters) {
  // Two texts of the same length but very different letters leave the same
  // picture in the field and on the modifier row (the last key is typed
  // with the CONTROL latch on, so the row would show it).
  auto picture_after = [&](char letter, char editor) {
    set_keyboard_field_mode(editor == 'A');
    clear_window();
    keyboard_module_reset();
    set_keyboard_language("english");
    const std::string l(1, letter);
    edit("", true, "type " + repeat(l, 4) + "\nclick 150 108 right\n" + repeat("key DOWN\n", 6) +
                       "key ENTER\nkeydown CONTROL\nkeyup CONTROL\ntype " + l + "\nkey ENTER\n");
    return host::framebuffer().pixels;
  };
  for (char editor : {'A', 'B'}) {
    SCOPED_TRACE(editor);
    EXPECT_TRUE(picture_after('w', editor) == picture_after('i', editor));
  }
}

TEST_F(Editors, TheModifierRowShowsTheLatchesAndTheKeyButNotAMaskedKey) {
  const int wh = window_height(), ww = window_width();
  for (char editor : {'A', 'B'}) {
    for (bool masked : {false, true}) {
      SCOPED_TRACE(std::string(1, editor) + (masked ? " masked" : " plain"));
      clear_window();
      keyboard_module_reset();
      set_keyboard_language("english");
      set_keyboard_field_mode(editor == 'A');
      edit("", masked, "keydown CONTROL\nkeyup CONTROL\nkey A\nkey ENTER\n");
      // CONTROL latch: guicontrol then guiplus, right to left from w - 50;
      // the key itself right of them.
      const int plus_x = ww - 50 - (masked ? 0 : w("a") + 3) - sizex("guiplus") - 3;
      const int control_x = plus_x - sizex("guicontrol");
      EXPECT_EQ(get_pixel(plus_x + 2, wh - 15), kPlus);
      EXPECT_EQ(get_pixel(control_x + 1, wh - 15), kControlPic);
      EXPECT_NE(get_pixel(control_x, wh - 15), kControlPic);
      EXPECT_EQ(colour_in(kShiftPic, 0, wh - 17, ww, wh), 0);
      const int key_pixels = colour_in(gui_colour(8), ww - 50 - 20, wh - 17, ww - 40, wh);
      if (masked)
        EXPECT_EQ(key_pixels, 0);
      else
        EXPECT_GT(key_pixels, 0);
    }
  }
}

TEST_F(Editors, ModifierRowOrderReadsControlAltShiftKey) {
  clear_window();
  draw_modifier_keys(1, true, true, true, "k");
  const int y = window_height() - 17;
  int x = window_width() - 50 - w("k") - 3;
  std::vector<std::pair<Colour, int>> expected;  // picture colour and the x it was drawn at
  for (auto [c, name] : {std::pair{kShiftPic, "guishift"}, std::pair{kAltPic, "guialt"},
                         std::pair{kControlPic, "guicontrol"}}) {
    x -= sizex("guiplus") + 3;
    expected.push_back({kPlus, x});
    x -= sizex(name);
    expected.push_back({c, x});
  }
  // Each picture covers the columns after its x; the one drawn after it,
  // to its left, may cover its first column.
  for (auto [c, left] : expected) {
    EXPECT_EQ(get_pixel(left + 2, y + 1), c) << left;
    EXPECT_NE(get_pixel(left, y + 1), c) << left;
  }
  // Erasing clears the row in black from its left end to w - 40.
  draw_modifier_keys(-1, true, false, false, "k");
  EXPECT_EQ(colour_in(kPlus, 0, y, window_width(), window_height()), 0);
  EXPECT_EQ(colour_in(kControlPic, 0, y, window_width(), window_height()), 0);
  // No latch: nothing is drawn.
  const auto before = host::framebuffer().pixels;
  draw_modifier_keys(1, false, false, false, "k");
  EXPECT_TRUE(host::framebuffer().pixels == before);
}

TEST_F(Editors, TheSuggestionShowsInItsColourUntilTheNextKey) {
  text_memory_command("ADD", kPapadopoulos);
  set_keyboard_field_mode(false);
  keyboard_module_reset();
  set_keyboard_language("greek");
  const std::string typed = "παπ"_cp;
  const int end_x = kFieldX + w(typed);
  const int suggestion_w = w("αδόπουλος"_cp);
  // The snapshot is taken while the editor waits with the suggestion shown.
  const std::string shots = ::testing::TempDir() + "editors_shots";
  std::filesystem::create_directories(shots);
  setenv("TELDRUM_SNAPSHOTS", shots.c_str(), 1);
  EXPECT_EQ(edit("", false, "type pap\nsnapshot shown\ntype o\nsnapshot gone\nkey ENTER\n"), "παπο"_cp);
  host::Surface shown, gone;
  ASSERT_TRUE(host::headless::load_png(shots + "/shown.png", shown));
  ASSERT_TRUE(host::headless::load_png(shots + "/gone.png", gone));
  auto count = [&](const host::Surface& s, Colour c, int x1, int x2) {
    int n = 0;
    for (int y = kFieldY; y <= kFieldY + text_height("A"); ++y)
      for (int x = x1; x <= x2; ++x)
        if (s.get(x, y) == c) ++n;
    return n;
  };
  EXPECT_GT(count(shown, gui_colour(9), end_x, end_x + suggestion_w), 5);
  EXPECT_EQ(count(shown, gui_colour(9), kFieldX, end_x - 1), 0);
  EXPECT_EQ(count(gone, gui_colour(9), kFieldX, kBoxX2), 0);
}

TEST_F(Editors, TheBasicCaretStandsJustAfterTheText) {
  int kept = 0;
  while (w(repeat("m", kept + 1)) < 200 - 2) ++kept;
  struct CaretCase {
    const char* what;
    const char* language;
    std::string initial;
    bool masked;
    std::string keys;
    std::string returned;
    const char* clipboard;  // the editor clipboard copy at the start
  };
  const std::vector<CaretCase> cases = {
      {"typing into an empty box", "english", "", false, "type abc\n", "abc", ""},
      {"typing after a given text", "english", "xyz", false, "type ab\n", "xyzab", ""},
      {"backspace", "english", "xyzw", false, "key BACKSPACE\nkey BACKSPACE\n", "xy", ""},
      {"backspace past the start", "english", "x", false, "key BACKSPACE\nkey BACKSPACE\n", "", ""},
      {"arrows, home, end and delete leave it at the end", "english", "xyz", false,
       "key LEFT\nkey LEFT\nkey HOME\nkey DELETE\nkey END\nkey RIGHT\n", "xyz", ""},
      {"a masked box counts stars", "english", "pw", false, "type iii\n", "pwiii", ""},
      {"a masked box counts stars", "english", "pw", true, "type iii\n", "pwiii", ""},
      {"a masked backspace", "english", "wwww", true, "key BACKSPACE\n", "www", ""},
      {"typing past the width", "english", "", false, "type " + repeat("m", kept + 4) + "\n", repeat("m", kept), ""},
      {"the accent", "greek", "", false, "key 186\ntype a\ntype b\n", kAlphaTonos + kBeta, ""},
      {"control X empties the box", "english", "cutme", false, kCtrlX, "", ""},
      {"control X and typing", "english", "cutme", false, kCtrlX + "type ab\n", "ab", ""},
      {"control V appends the copy", "english", "ab", false, kCtrlV, "abcopy", "copy"},
      {"the menu's delete", "english", "abc", false,
       "click 110 108 right\nkey DOWN\nkey DOWN\nkey DOWN\nkey ENTER\n", "", ""},
      {"the menu's paste", "english", "abc", false, "click 110 108 right\nkey DOWN\nkey DOWN\nkey ENTER\n",
       "wwwwide", "wwwwide"},
      {"the menu's paste in a masked box", "english", "abc", true,
       "click 110 108 right\nkey DOWN\nkey DOWN\nkey ENTER\n", "wwwwide", "wwwwide"},
  };
  set_keyboard_field_mode(false);
  set_gui_parameter(3, 200);
  for (const CaretCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.masked ? " (masked)" : ""));
    clear_window();
    keyboard_module_reset();
    set_keyboard_language(c.language);
    set_editor_clipboard(c.clipboard);
    set_mouse_position(kRestX, kRestY);
    EXPECT_EQ(edit(c.initial, c.masked, c.keys + basic_caret_snapshots() + "key ENTER\n"), c.returned);
    basic_caret_at(c.returned, c.masked);
  }
}

TEST_F(Editors, AnInsertKeepsTheEndOfATextThatFitsInView) {
  // A box of the screen, clicked, edited inside its text and snapshotted
  // before ENTER: while the text fits the box, the view shows it all, its
  // end included; a text wider than the box keeps its view.
  const std::string digits = repeat("0123456789", 4);
  int sum = 0, fits = 0;
  while (fits < int(digits.size()) && (sum += w(digits.substr(fits, 1))) < 200) ++fits;
  const std::string long_typed = digits.substr(0, fits - 3) + "q" + digits.substr(fits - 3);
  struct ViewCase {
    const char* what;
    std::string value, keys, clipboard;
    std::string returned;
    std::string shown;  // the characters the field shows from its left edge
    std::string before_caret;
  };
  const std::vector<ViewCase> cases = {
      {"a letter in the middle", "abcdef", "key LEFT\nkey LEFT\nkey LEFT\ntype x\n", "", "abcxdef", "abcxdef",
       "abcx"},
      {"a letter at the start", "abcdef", repeat("key LEFT\n", 6) + "type x\n", "", "xabcdef", "xabcdef", "x"},
      {"two letters in the middle", "one two", repeat("key LEFT\n", 4) + "type ab\n", "", "oneab two",
       "oneab two", "oneab"},
      {"a paste in the middle", "abcdef", "key LEFT\nkey LEFT\n" + kCtrlV, "PQR", "abcdPQRef", "abcdPQRef",
       "abcdPQR"},
      {"a text wider than the box keeps its view", digits, "key LEFT\nkey LEFT\nkey LEFT\ntype q\n", "",
       long_typed, long_typed.substr(0, fits + 1), digits.substr(0, fits - 3) + "q"},
  };
  const std::string shot = snapshot_path("insert");
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    create_object("name", "TEXTBOX", c.value, "", "", "", kBoxX1, kBoxY1, kBoxX2, 0);
    set_keyboard_field_mode(true);
    keyboard_module_reset();
    set_gui_clipboard(c.clipboard);
    clear_window();
    draw_all_objects();
    set_mouse_position(kRestX, kRestY);
    run(click("name") + "wait 100\n" + c.keys + "snapshot insert\nkey ENTER\n");
    EXPECT_EQ(object_value("name"), c.returned);
    EXPECT_EQ(first_visible(), 0);
    EXPECT_EQ(std::min<int>(last_visible(), c.returned.size()), int(c.shown.size()));
    // The field as the editor showed it, against the shown characters drawn
    // one by one on the field's colour.
    const host::Surface edited = load(shot);
    const int h = text_height("A");
    fill_rectangle(kFieldX, kFieldY, kBoxX2 + 20, kFieldY + h, gui_colour(7), gui_colour(7));
    set_text_colour(gui_colour(8));
    draw_field_text(c.shown, kFieldX, kFieldY, 1, int(c.shown.size()), false);
    // A last character that passes the field's right end is drawn there
    // over what stood before; the caret, taken away in the field's colour,
    // may take the edge of a letter with it.
    const int right = std::min(kFieldX + w(c.shown), kFieldX + 200 - w("A"));
    const int caret_x = kFieldX + w(c.before_caret);
    int differ = 0;
    for (int y = kFieldY; y < kFieldY + h; ++y)
      for (int x = kFieldX; x < right; ++x)
        if (x != caret_x && edited.get(x, y) != get_pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0) << "the field does not show \"" << c.shown << "\"";
  }
}

TEST_F(Editors, NothingIsDrawnPastTheBoxsRightEdge) {
  // A box of the screen on a window of its own colour: a text too long for
  // it typed, the edit ended, the box edited again (the caret blinking for
  // a while), a long text pasted through the right-click menu, a last edit
  // with BACKSPACE. Whatever the editor and the painter drew, no pixel
  // outside the box's frame differs from the screen before the first click.
  // In the middle of the first edit, when the keys are typed (and before
  // the caret first shows), the editor has drawn on the box's face only:
  // its frame stands as the painter drew it, and the face shows the text
  // exactly as the painter shows it (no character is cut otherwise, none
  // pops in or out when the edit starts and ends; among the widths, one
  // lets a character end just where the frame begins, at X2 - 1, which the
  // painter does not show).
  // The boxes' widths differ by a pixel or two, so that the character cut
  // at the right edge ends at every column near it. (The turn's activity
  // dot in the window's corner changes colour by itself.)
  const std::string digits = "2105550000123456";
  struct OverflowCase {
    const char* what;
    char editor;  // 'A' advanced, 'B' basic
    int width;    // X2 - X1
    std::string typed;  // US key positions
    std::string pasted;
    std::vector<std::string> memory = {};
  };
  const std::string greek_long = "ΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩ"_cp;
  std::vector<OverflowCase> cases;
  for (int width : {120, 121, 122, 123, 124, 125, 126, 127}) {
    for (char editor : {'A', 'B'}) {
      cases.push_back({"digits", editor, width, digits + digits, digits + "X" + digits});
      cases.push_back({"wide letters", editor, width, repeat("w", 20), "X" + greek_long});
    }
  }
  cases.push_back({"basic: a suggestion longer than the room left", 'B', 200, "abcdefghijk", "abc",
                   {"abcdefghijk" + repeat("m", 30)}});
  const int h = text_height("A");
  const Colour window_colour = make_colour(1, 2, 3);
  for (const OverflowCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.editor + " " + std::to_string(c.width));
    reset_objects(0);
    const int x1 = kBoxX1, y1 = kBoxY1, x2 = kBoxX1 + c.width, bottom = y1 + h + 8;
    create_object("name", "TEXTBOX", "", "", "", "", x1, y1, x2, 0);
    set_keyboard_field_mode(c.editor == 'A');
    keyboard_module_reset();
    set_keyboard_language("english");
    text_memory_reset();
    for (const auto& m : c.memory) text_memory_command("ADD", m);
    set_gui_clipboard(c.pasted);
    set_editor_clipboard(c.pasted);
    fill_window(window_colour);
    draw_all_objects();
    set_mouse_position(kRestX, kRestY);
    run("wait 100\n");  // the turn's own marks
    const std::vector<Colour> before = host::framebuffer().pixels;
    const std::string typed_shot = snapshot_path("typed");
    const std::string right_click =
        "click " + std::to_string(x1 + 10) + " " + std::to_string(y1 + 8) + " right\nwait 100\n";
    run(click("name") + "wait 100\ntype " + c.typed + "\nwait 100\nsnapshot typed\nwait 400\nkey ENTER\n" +
        "wait 100\n" +                                                                       // typed too long
        click("name") + "wait 1000\nkey ESCAPE\nwait 100\n" +                                 // opened again
        click("name") + "wait 100\n" + right_click + "key DOWN\nkey DOWN\nkey ENTER\nwait 1000\nkey ENTER\n" +
        "wait 100\n" + click("name") + "wait 1000\nkey BACKSPACE\nwait 1000\nkey ENTER\nwait 100\n");
    const host::Surface& now = host::framebuffer();
    int differ = 0, left = now.width, right = -1;
    for (int y = 0; y < now.height; ++y)
      for (int x = 0; x < now.width; ++x) {
        if (x >= x1 - 1 && x <= x2 && y >= y1 - 1 && y <= bottom) continue;  // the box and its frame
        if (x >= now.width - 6 && x <= now.width - 5 && y >= now.height - 6 && y <= now.height - 5) continue;
        if (now.get(x, y) == before[size_t(y) * now.width + x]) continue;
        ++differ;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    EXPECT_EQ(differ, 0) << "pixels changed outside the box, from x " << left << " to " << right << " (box "
                         << x1 << ".." << x2 << ")";
    EXPECT_FALSE(object_value("name").empty());

    // The middle of the first edit: around the box, nothing changed but
    // its face and its frame, which is all of the one colour of the edited
    // box; the basic editor's face, with no suggestion shown, is the
    // painter's with the typed text.
    const host::Surface typed = load(typed_shot);
    ASSERT_EQ(typed.pixels.size(), before.size());
    auto was = [&](int x, int y) { return before[size_t(y) * typed.width + x]; };
    const Colour face = gui_colour(7), frame = was(x1 - 1, y1 + 5), edited_frame = typed.get(x1 - 1, y1 + 5);
    auto on_face = [&](int x, int y) {
      return x >= x1 - 1 && x <= x2 && y >= y1 - 1 && y <= bottom && was(x, y) == face;
    };
    int off_face = 0, off_x = -1, off_y = -1;
    for (int y = y1 - 8; y <= bottom + 8; ++y)
      for (int x = x1 - 8; x <= x2 + 8; ++x) {
        const Colour want = was(x, y) == frame ? edited_frame : was(x, y);
        if (on_face(x, y) || typed.get(x, y) == want) continue;
        if (off_face++ == 0) off_x = x, off_y = y;
      }
    EXPECT_EQ(off_face, 0) << "while the keys are typed, the editor drew off the box's face, first at (" << off_x
                           << ", " << off_y << "); the box's right frame is x " << x2 - 1 << ".." << x2;
    if (c.editor == 'B' && c.memory.empty()) {
      reset_objects(0);
      create_object("painted", "TEXTBOX", c.typed, "", "", "", x1, y1, x2, 0);
      fill_window(window_colour);
      draw_all_objects();
      const host::Surface& painted = host::framebuffer();
      int unlike = 0, unlike_x = -1;
      for (int y = y1 - 1; y <= bottom; ++y)
        for (int x = x1 - 1; x <= x2; ++x)
          if (on_face(x, y) && typed.get(x, y) != painted.get(x, y) && unlike++ == 0) unlike_x = x;
      EXPECT_EQ(unlike, 0) << "while the keys are typed, the box's face differs from the painter's, first at x "
                           << unlike_x << " (the text would end at x " << x1 + 4 + text_width(c.typed)
                           << "; the box's right frame is x " << x2 - 1 << ".." << x2 << ")";
    }
  }
}

TEST_F(Editors, ScrollingByHalfWhenTheCaretPassesTheRightEdge) {
  set_keyboard_field_mode(true);
  keyboard_module_reset();
  const std::string digits = repeat("0123456789", 4);
  const int n = int(digits.size());
  // Open and do nothing: caret after the last digit that fits, view from 1.
  edit(digits, false, "key ENTER\n");
  const int last0 = last_visible(), first0 = first_visible();
  EXPECT_EQ(first0, 0);
  EXPECT_EQ(field_cursor(), last0 - 1);
  EXPECT_GE(field_text_width(digits, 1, last0), 200);
  EXPECT_LT(field_text_width(digits, 1, last0 - 1), 200);
  // Two steps right: the second passes the last visible character.
  edit(digits, false, "key RIGHT\nkey RIGHT\nkey ENTER\n");
  EXPECT_EQ(field_cursor(), last0 + 1);
  const int last1 = std::min(last0 + last0 / 2, n);
  EXPECT_EQ(last_visible(), last1);
  const int first1 = first_visible();
  EXPECT_GE(field_text_width(digits, first1, last1), 200 - 17);
  EXPECT_LT(field_text_width(digits, first1 + 1, last1), 200 - 17);
  EXPECT_LE(first1, field_cursor());
  // Far to the right and back to the start: the caret never leaves the text.
  EXPECT_EQ(edit(digits, false, repeat("key RIGHT\n", 60) + repeat("key LEFT\n", 60) + "type q\nkey ENTER\n"),
            "q" + digits);
  EXPECT_EQ(first_visible(), 0);
}

struct KeyCase {
  std::string text;
  std::string key;
  int cursor;
  std::string result;
  bool changed;
};

TEST_F(Editors, ApplyEditKeyByCursorAndKey) {
  const std::vector<KeyCase> cases = {
      {"abc", "BACKSPACE", 0, "abc", false},  {"abc", "delete", 0, "bc", true},      {"abc", "x", 0, "xabc", false},
      {"a", "DELETE", 0, "", true},           {"abc", "backspace", 3, "ab", true},  {"abc", "DELETE", 3, "abc", false},
      {"abc", "xy", 3, "abcxy", false},       {"a", "BACKSPACE", 1, "", true},      {"abc", "BACKSPACE", 2, "ac", true},
      {"abc", "DELETE", 1, "ac", true},       {"abc", "x", 1, "axbc", false},       {"", "x", 0, "x", false},
      {"", "DELETE", 0, "", true},            {"abc", "x", 9, "abcx", false},       {"abc", "x", -4, "xabc", false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.text + " " + c.key + " " + std::to_string(c.cursor));
    EXPECT_EQ(apply_edit_key(c.text, c.key, c.cursor), c.result);
    EXPECT_EQ(edit_text_changed(), c.changed);
  }
}

TEST_F(Editors, ShiftedKeyTextFollowsTheUsTable) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {",", "<"}, {"-", "_"}, {".", ">"}, {"/", "?"}, {"0", ")"},  {"1", "!"},  {"2", "@"}, {"3", "#"},
      {"4", "$"}, {"5", "%"}, {"6", "^"}, {"7", "&"}, {"8", "*"},  {"9", "("},  {";", ":"}, {"=", "+"},
      {"[", "{"}, {"]", "}"}, {"'", "\""}, {"\\", "|"}, {"`", "~"}, {"a", "A"}, {"α"_cp, "Α"_cp},
      {"ς"_cp, "Σ"_cp}, {"ά"_cp, "Ά"_cp}, {" ", " "}, {"", ""}, {"f5", "F5"}, {"12", "12"}, {"αβ"_cp, "ΑΒ"_cp},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(shifted_key_text(in), out) << in;
}

TEST_F(Editors, WordMovesStopJustAfterABlankOrAtTheEnds) {
  struct WordCase {
    std::string text;
    int from;
    bool right;
    int to;
  };
  const std::vector<WordCase> cases = {
      {"one two three", 0, true, 4}, {"one two three", 4, true, 8},  {"one two three", 8, true, 13},
      {"one two three", 13, false, 8}, {"one two three", 8, false, 4}, {"one two three", 4, false, 0},
      {"one two three", 13, true, 13}, {"one", 0, false, 0},           {"a  b", 0, true, 2},
      {"", 0, true, 0},              {"", 0, false, 0},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.from));
    set_field_state(c.text, c.from, 0, int(c.text.size()), 100, false);
    c.right ? caret_word_right() : caret_word_left();
    EXPECT_EQ(field_cursor(), c.to);
  }
}

TEST_F(Editors, TheLowercaseEntryLowersGreekAndLatin) {
  EXPECT_EQ(gui_lower_case("ΆΛΦΑ XY"_cp), "άλφα xy"_cp);
  EXPECT_EQ(gui_lower_case("ΟΔΟΣ ΣΟΣ"_cp), "οδος σος"_cp);
  EXPECT_EQ(gui_lower_case("Σ"_cp), "σ"_cp);
  EXPECT_EQ(gui_lower_case("ΪΫ 1!"_cp), "ϊϋ 1!"_cp);
}

TEST_F(Editors, HostileKeysAndClipboardsStayInsideTheText) {
  // Long pastes, pastes of line breaks and control bytes, every key of the
  // table in both editors, menus on empty texts: the edit ends, returns
  // what was typed, and the caret stays in the text.
  std::string hostile = repeat("\r\n\t\x01" "enter", 80);
  set_gui_clipboard(hostile);
  std::string keys;
  for (int code = 1; code <= 222; ++code) {
    if (code == 9 || code == 13 || code == 27 || code == 93 || code == 18 || code == 121 || code == 20) continue;
    keys += "key " + std::to_string(code) + "\n";
  }
  for (char editor : {'A', 'B'}) {
    SCOPED_TRACE(editor);
    set_keyboard_field_mode(editor == 'A');
    for (bool masked : {false, true}) {
      keyboard_module_reset();
      set_keyboard_language("greek");
      const std::string typing = kCtrlV + keys + kCtrlV;
      const std::string ending = "move 150 108\nkey 93\nkey DOWN\nkey DOWN\nkey ENTER\n"
                                 "keydown CONTROL\nkey RIGHT\nkey RIGHT\nkey LEFT\nkeyup CONTROL\nkey DELETE\n";
      if (editor == 'A') {
        EXPECT_FALSE(edit("", masked, typing + ending + "key ENTER\n").empty());
        EXPECT_GE(field_cursor(), 0);
        EXPECT_LE(field_cursor(), int(field_text().size()));
        continue;
      }
      // The basic editor keeps no cursor of the module: its caret is where
      // it draws it, after the last character, once after the typing alone
      // and once after the whole script.
      set_gui_parameter(3, 200);
      const std::string typed = edit("", masked, typing + basic_caret_snapshots() + "key ENTER\n");
      EXPECT_FALSE(typed.empty());
      basic_caret_at(typed, masked);
      keyboard_module_reset();
      set_keyboard_language("greek");
      const std::string got = edit("", masked, typing + ending + basic_caret_snapshots() + "key ENTER\n");
      EXPECT_FALSE(got.empty());
      basic_caret_at(got, masked);
    }
  }
}

}  // namespace
