// System services on the headless backend: message-box words and answers
// from the script, the transcript line of a box, clipboard text, outside
// programs as recorded, date and time of the virtual clock, and the small
// platform routines.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/clock.h"
#include "host/process.h"
#include "platform/cp_text.h"
#include "platform/msgbox.h"
#include "tests/platform/headless_window.h"

using namespace host;

namespace {

// The last transcript line of a box.
std::string last_box_line() {
  // Walks the transcript from the newest line back, so a later line of another kind does not hide
  // the box; an empty string comes back when no line starts with "box ".
  const auto& lines = host::transcript_lines();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->rfind("box ", 0) == 0) return *it;
  return std::string();
}

// Each word goes through all three parsers, so every case checks both its own bits and that the
// other two give zero; button words ignore case, while "YES-NO", a trailing blank, a Greek word
// and the empty word give zero everywhere.
TEST(MessageBoxWords, WordsToTypeBits) {
  const struct {
    const char* word;
    unsigned buttons, icon, modality;
  } cases[] = {
      {"OK", 0, 0, 0},
      {"ok/cancel", 1, 0, 0},
      {"Abort/Retry/Ignore", 2, 0, 0},
      {"YES/NO/CANCEL", 3, 0, 0},
      {"yes/no", 4, 0, 0},
      {"RETRY/CANCEL", 5, 0, 0},
      {"YES-NO", 0, 0, 0},
      {"", 0, 0, 0},
      {"!", 0, 48, 0},
      {"?", 0, 32, 0},
      {"X", 0, 16, 0},
      {"x", 0, 16, 0},
      {"I", 0, 64, 0},
      {"i", 0, 64, 0},
      {"SYSTEM", 0, 0, 4096},
      {"application", 0, 0, 8192},
      {"Ναι"_cp, 0, 0, 0},  // a Greek word is no word of the tables
      {"OK ", 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(message_box_buttons_bits(c.word), c.buttons) << c.word;
    EXPECT_EQ(message_box_icon_bits(c.word), c.icon) << c.word;
    EXPECT_EQ(message_box_modality_bits(c.word), c.modality) << c.word;
  }
}

// Ids 1 to 7 name the answers in the order ok, cancel, abort, retry, ignore, yes, no; 0, 8 and
// anything outside the range, such as -1 or 1000, give the empty word.
TEST(MessageBoxWords, AnswerIdsToWords) {
  const char* const words[] = {"", "ok", "cancel", "abort", "retry", "ignore", "yes", "no", ""};
  for (int id = 0; id <= 8; ++id) EXPECT_EQ(message_box_result_word(id), words[id]) << id;
  EXPECT_EQ(message_box_result_word(-1), "");
  EXPECT_EQ(message_box_result_word(1000), "");
}

// Every test starts with no run handler and with TELDRUM_RUN_REAL removed from the environment.
// The handler is cleared again on teardown, so a lambda that captures a test's locals by reference
// never outlives that test.
class Services : public HeadlessWindow {
 protected:
  void SetUp() override {
    HeadlessWindow::SetUp();
    host::set_run_handler(nullptr);
    unsetenv("TELDRUM_RUN_REAL");
  }
  void TearDown() override {
    host::set_run_handler(nullptr);
    HeadlessWindow::TearDown();
  }
  // Returns the newest transcript line whatever its kind, or a static empty string when the
  // transcript is empty; the static keeps the returned reference valid after the call.
  static const std::string& last_line() {
    static const std::string none;
    return transcript_lines().empty() ? none : transcript_lines().back();
  }
};

// All answers are queued into one script before the window opens, and the boxes consume them in
// order. "YES-NO" is no button word, so it falls back to a plain OK box and takes "ok".
TEST_F(Services, EachButtonSetTakesItsAnswersFromTheScript) {
  const struct {
    const char* buttons;
    const char* answer;
  } cases[] = {
      {"OK", "ok"},           {"OK/CANCEL", "ok"},    {"ok/cancel", "cancel"}, {"ABORT/RETRY/IGNORE", "abort"},
      {"ABORT/RETRY/IGNORE", "retry"}, {"ABORT/RETRY/IGNORE", "ignore"}, {"YES/NO/CANCEL", "yes"},
      {"YES/NO/CANCEL", "no"}, {"YES/NO/CANCEL", "cancel"}, {"yes/no", "yes"}, {"YES/NO", "no"},
      {"RETRY/CANCEL", "retry"}, {"RETRY/CANCEL", "cancel"}, {"YES-NO", "ok"},
  };
  std::string script;
  for (const auto& c : cases) script += std::string("answer ") + c.answer + "\n";
  open(640, 480, script);
  for (const auto& c : cases) {
    EXPECT_EQ(message_box("t", "x", c.buttons, "", ""), c.answer) << c.buttons;
    EXPECT_TRUE(redraw_requested()) << "the window is asked to redraw after every box";
  }
}

TEST_F(Services, TheTranscriptLineOfABox) {
  open(640, 480, "answer yes\nanswer ok");
  // caption "Ερώτηση", text with a line feed and a quote
  EXPECT_EQ(message_box("Ερώτηση"_cp, "Να \"σβηστεί\";\nOK"_cp, "yes/no",
                        "?", "application"),
            "yes");
  // The line quotes caption and text, escapes the inner quotes and the line feed, and writes the
  // buttons upper-cased with the icon word as given. On the next call unknown words fall back to
  // OK and icon=none, and the modality never appears in the line.
  EXPECT_EQ(last_line(),
            "box caption=\"Ερώτηση\" "
            "text=\"Να \\\"σβηστεί\\\";\\nOK\" "
            "buttons=YES/NO icon=? answer=yes");
  EXPECT_EQ(message_box("", "", "weird", "weird", "weird"), "ok");
  EXPECT_EQ(last_line(), "box caption=\"\" text=\"\" buttons=OK icon=none answer=ok");
}

// With an empty script the box has nothing to consume. It records answer=none with its reason and
// ends the run by throwing ProgramEnded with code 3.
TEST_F(Services, ABoxWithoutAnAnswerEndsTheRunWithItsOwnCode) {
  open(640, 480, "");
  try {
    message_box("Caption", "Text", "YES/NO", "!", "");
    FAIL() << "the box returned without an answer";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code, 3);
  }
  EXPECT_EQ(last_box_line(),
            "box caption=\"Caption\" text=\"Text\" buttons=YES/NO icon=! answer=none (no answer in the script)");
}

// "yes" is taken from the script, but OK/CANCEL has no such button, so the run ends with the same
// code 3 and the line names the rejected answer.
TEST_F(Services, AnAnswerThatIsNoButtonOfTheBoxEndsTheRun) {
  open(640, 480, "answer yes");
  try {
    message_box("c", "t", "OK/CANCEL", "", "");
    FAIL() << "the box took an answer it has no button for";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code, 3);
  }
  EXPECT_EQ(last_box_line(), "box caption=\"c\" text=\"t\" buttons=OK/CANCEL icon=none answer=yes (not a button of this box)");
}

// After filling with one colour, the box must leave the framebuffer pixels unchanged, keep a saved
// copy of the screen and raise the redraw request. The second redraw_requested() returns false,
// which shows that reading the flag clears it.
TEST_F(Services, TheBoxDeactivatesAndReactivatesTheWindow) {
  open(64, 48, "answer ok");
  fill_window(make_colour(10, 20, 30));
  Surface before = framebuffer();
  message_box("c", "t", "OK", "", "");
  ASSERT_NE(screen_copy(), nullptr) << "deactivation saves the screen";
  EXPECT_EQ(framebuffer().pixels, before.pixels);
  EXPECT_TRUE(redraw_requested());
  EXPECT_FALSE(redraw_requested());
}

// The copied text is a _cp literal while clipboard_get() holds the plain literal, so copying
// converts outward and pasting converts back to the same bytes.
TEST_F(Services, ClipboardGreekRoundTrip) {
  const std::string greek = "Κώστας Παπαδόπουλος 1-2"_cp;
  ASSERT_TRUE(copy_text_to_clipboard(greek));
  EXPECT_EQ(clipboard_get(), "Κώστας Παπαδόπουλος 1-2");
  EXPECT_EQ(paste_text_from_clipboard(), greek);
}

// The loop builds 300 bytes, alternating ASCII letters with a code-page alpha, and only the first
// 255 survive. Exactly 255 'z' pass whole, an embedded zero ends the text at "ab", and empty text
// stays empty.
TEST_F(Services, ClipboardCutsTo255Characters) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>(i % 2 ? U'α'_cp : 'a' + i % 26);
  ASSERT_TRUE(copy_text_to_clipboard(text));
  EXPECT_EQ(paste_text_from_clipboard(), text.substr(0, 255));
  std::string exact(255, 'z');
  ASSERT_TRUE(copy_text_to_clipboard(exact));
  EXPECT_EQ(paste_text_from_clipboard(), exact);
  // The text goes out zero-terminated.
  ASSERT_TRUE(copy_text_to_clipboard(std::string("ab\0cd", 5)));
  EXPECT_EQ(paste_text_from_clipboard(), "ab");
  ASSERT_TRUE(copy_text_to_clipboard(""));
  EXPECT_EQ(paste_text_from_clipboard(), "");
}

// The script line fills the clipboard; é and 中 have no place in the code page and become '?',
// while € is kept.
TEST_F(Services, PastedTextOutsideTheCodePageBecomesQuestionMarks) {
  open(640, 480, "clipboard café € 中");
  EXPECT_EQ(paste_text_from_clipboard(), "caf? € ?"_cp);
}

// Every run line ends with the current folder, so it is read once. Backslashes and quotes are
// escaped, arguments split at blanks unless quoted, and run_and_wait records wait=yes, with
// show=hidden when its flag is true.
TEST_F(Services, OutsideProgramsAreRecorded) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  const std::string folder = std::string(" folder=\"") + cwd + "\"";
  EXPECT_TRUE(run_and_wait("\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" \"a b.html\"", false));
  EXPECT_EQ(last_line(), "run \"C:\\\\Program Files\\\\Internet Explorer\\\\iexplore.exe\" args=[\"a b.html\"]" +
                             folder + " show=normal wait=yes");
  EXPECT_TRUE(run_and_wait("packer.exe", true));
  EXPECT_EQ(last_line(), "run \"packer.exe\" args=[]" + folder + " show=hidden wait=yes");
  const struct {
    const char* word;
    const char* show;
  } shows[] = {{"normal", "normal"}, {"MINIMIZED", "minimized"}, {"Hidden", "hidden"},
               {"maximized", "maximized"}, {"odd", "normal"}};
  // run_command always records wait=no; show words match without case, and an unknown word such as
  // "odd" falls back to normal.
  for (const auto& s : shows) {
    run_command("cmd /c \"x.html\"", s.word);
    EXPECT_EQ(last_line(), "run \"cmd\" args=[\"/c\", \"x.html\"]" + folder + " show=" + s.show + " wait=no");
  }
  shutdown_computer();
  EXPECT_EQ(last_line(), "run \"C:\\\\Windows\\\\System32\\\\shutdown.exe\" args=[\"-s\"]" + folder +
                             " show=normal wait=no");
  restart_computer();
  EXPECT_EQ(last_line(), "run \"C:\\\\Windows\\\\System32\\\\shutdown.exe\" args=[\"-r\"]" + folder +
                             " show=normal wait=no");
  log_off_user();
  EXPECT_EQ(last_line(), "run \"C:\\\\Windows\\\\System32\\\\logoff.exe\" args=[]" + folder + " show=normal wait=no");
  open_folder("C:\\some \"odd\" folder");
  EXPECT_EQ(last_line(), "run \"explorer.exe\" args=[\"C:\\\\some \\\"odd\\\" folder\"]" + folder +
                             " show=normal wait=no");
  // An empty or all-blank command adds no transcript line, and run_and_wait returns false for it.
  size_t before = transcript_lines().size();
  run_command("", "normal");
  EXPECT_FALSE(run_and_wait("   ", false));
  EXPECT_EQ(transcript_lines().size(), before);
}

// The handler sees each parsed request: quotes are stripped from the single argument, and wait is
// set even when the hidden flag is false. The second call's true flag arrives as Show::Hidden, and
// run_and_wait returns the handler's started answer.
TEST_F(Services, RunAndWaitAnswersWhetherTheProgramStarted) {
  std::vector<host::RunRequest> seen;
  host::set_run_handler([&](const host::RunRequest& r) {
    seen.push_back(r);
    host::RunResult res;
    res.started = r.program == "editor.exe";
    return res;
  });
  EXPECT_TRUE(run_and_wait("editor.exe \"C:\\docs\\a b.odt\"", false));
  EXPECT_FALSE(run_and_wait("missing.exe", true));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].args, (std::vector<std::string>{"C:\\docs\\a b.odt"}));
  EXPECT_TRUE(seen[0].wait);
  EXPECT_EQ(seen[1].show, host::Show::Hidden);
}

// A handler returning a default RunResult refuses the start, so start_program returns 0 and shows
// an error box, which the script answers with ok.
TEST_F(Services, StartProgramFailureShowsItsBox) {
  open(640, 480, "answer ok");
  host::set_run_handler([](const host::RunRequest&) { return host::RunResult{}; });
  EXPECT_EQ(start_program("C:\\nowhere\\tool.exe", "-a", 5, true), 0);
  EXPECT_EQ(last_line(), "box caption=\"Error Creating Process\" text=\"Could not create process \" buttons=OK "
                         "icon=! answer=ok");
  host::set_run_handler([](const host::RunRequest&) {
    host::RunResult r;
    r.started = true;
    return r;
  });
  // A program of the table starts in the current folder when its Windows folder is not here.
  // Its path is taken whole, blanks and all; the parameters are split.
  EXPECT_NE(start_program("C:\\Program Files\\Internet Explorer\\iexplore.exe", "x \"y z\"", 5, false), 0);
  // Only the start of the line is compared, because the folder that follows depends on where the
  // test runs.
  EXPECT_EQ(last_line().rfind("run \"C:\\\\Program Files\\\\Internet Explorer\\\\iexplore.exe\" args=[\"x\", \"y z\"]", 0),
            0u)
      << last_line();
}

// The tick count moves by exactly the requested 1500 ms, taking the time from 15 s to 16 s 500 ms.
// A 1 ms sleep rounds up to one whole quantum, giving 15 or 16 ticks.
TEST_F(Services, DateAndTimeFromTheVirtualClock) {
  open(640, 480, "date 2024-02-29 13:14:15");
  std::uint16_t day, dow, month, year, hour, minute, second, ms;
  get_date(day, dow, month, year);
  EXPECT_EQ(day, 29);
  EXPECT_EQ(dow, 4);  // a Thursday
  EXPECT_EQ(month, 2);
  EXPECT_EQ(year, 2024);
  get_time(hour, minute, second, ms);
  EXPECT_EQ(hour, 13);
  EXPECT_EQ(minute, 14);
  EXPECT_EQ(second, 15);
  std::uint32_t t0 = tick_count();
  delay_ms(1500);
  EXPECT_EQ(tick_count() - t0, 1500u);
  get_time(hour, minute, second, ms);
  EXPECT_EQ(second, 16);
  EXPECT_EQ(ms, 500);
  // Sleeps come in quanta of 15.625 ms.
  t0 = tick_count();
  delay_ms(1);
  EXPECT_GE(tick_count() - t0, 15u);
  EXPECT_LE(tick_count() - t0, 16u);
}

// The headless backend gives fixed answers here: a set version text, no slow machine, no clean
// boot and no privilege granted. The banner is a box that the script answers.
TEST_F(Services, SmallPlatformRoutines) {
  EXPECT_EQ(platform_version(), "0.921");
  EXPECT_EQ(is_slow_machine(), 0);
  EXPECT_EQ(clean_boot_mode(), 0);
  EXPECT_FALSE(set_privilege("SeShutdownPrivilege", true));
  free_console();
  open(640, 480, "answer ok");
  show_platform_banner();
  ASSERT_FALSE(transcript_lines().empty());
  EXPECT_EQ(last_line().rfind("box caption=\"Kavro`s Unit\" text=\"kavrounit 0.921", 0), 0u) << last_line();
}

// A fresh temporary folder is made current, so the manifest check sees only this call's output;
// the old folder is restored before the temporary one is removed.
TEST_F(Services, TheElevationManifestIsNeitherWrittenNorAnnounced) {
  char tmpl[] = "/tmp/svc_manifest_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(tmpl), 0);
  size_t before = transcript_lines().size();
  write_elevation_manifest("Teldrum.exe");
  EXPECT_NE(access("Teldrum.exe.manifest", F_OK), 0);
  EXPECT_EQ(transcript_lines().size(), before);
  ASSERT_EQ(chdir(cwd), 0);
  rmdir(tmpl);
}

}  // namespace
