// The comment document of "infos" in the Open Person window: made only where
// nothing stands under its name, so a link placed in the program folder
// never makes the program write where the link leads.
#include <string>
#include <vector>

#include "empty_search_path.h"
#include "host/process.h"
#include "host/transcript.h"
#include "person_screens_fixture.h"

namespace screens_test {
namespace {

class CommentDocument : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    run("", [] { open_person_window(); });
    form = layout();
    put_person("eleni_m_4.dat", {"CODE(4)", "NAME(Ελένη)", "SURNAME(Μ)"});
    // Whether this machine has no word processor, so that the editor path
    // asks first.
    host::headless::set_script("answer no\n");
    document_editor_path();
    asks = !host::transcript_lines().empty();
    host::transcript_clear();
    host::set_run_handler([this](const host::RunRequest& r) {
      opened.push_back(r.args.empty() ? std::string() : r.args.back());
      return host::RunResult{true, 0, 0};
    });
  }
  void TearDown() override {
    host::set_run_handler(nullptr);
    ScreensTest::TearDown();
  }
  // Presses "infos" and returns from the editor.
  void press_infos() {
    load_person("eleni_m_4.dat");
    const std::string answers = asks ? "answer no\nanswer ok\n" : "answer ok\n";
    EXPECT_TRUE(run(answers + click_at(form.at("infos")) + "wait 100\n", [] { open_person_window(); }));
  }
  fs::path document() const { return folder / "Database" / "eleni_m_4.odt"; }

  std::map<std::string, Box> form;
  bool asks = false;
  std::vector<std::string> opened;
};

TEST_F(CommentDocument, ALinkUnderTheNameIsNeverWrittenThrough) {
  const fs::path outside = root / "Outside";
  fs::create_directories(outside);
  struct Case {
    const char* what;
    fs::path target;  // where the link leads
    bool target_exists;
  } cases[] = {
      {"a link that leads nowhere", outside / "made_by_the_program.odt", false},
      {"a link to a file outside", outside / "the_users.odt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.target_exists) write_bytes(c.target, "the user's own");
    fs::remove(document());
    fs::create_symlink(c.target, document());
    opened.clear();
    press_infos();
    EXPECT_TRUE(fs::is_symlink(document()));
    EXPECT_EQ(fs::exists(c.target), c.target_exists);
    if (c.target_exists) {
      EXPECT_EQ(read_bytes(c.target), "the user's own");
    }
    EXPECT_EQ(opened.size(), 1u) << "the editor still opens the document";
  }
}

// Nothing on the machine can open the document (nor the help page that the
// missing word processor offers): a box says so and where the document is;
// the box that waits for the editor is not shown, and the document is made.
TEST_F(CommentDocument, NoProgramToOpenItTellsWhereTheDocumentIs) {
  const std::string page_box =
      "box caption=\" \" text=" +
      host::transcript_quote(cp("Κανένα πρόγραμμα δεν μπόρεσε να ανοίξει τη σελίδα..\nΗ σελίδα βρίσκεται στο:\n") +
                             cp((folder / "openoffice.html").string())) +
      " buttons=OK icon=! answer=ok";
  const std::string document_box =
      "box caption=\" \" text=" +
      host::transcript_quote(cp("Κανένα πρόγραμμα δεν μπόρεσε να ανοίξει το έγγραφο..\nΤο έγγραφο βρίσκεται στο:\n") +
                             cp(document().string())) +
      " buttons=OK icon=! answer=ok";
  struct Case {
    const char* what;
    const char* answers;  // to the word processor's question and the boxes after it
    std::vector<std::string> boxes_after_the_question;
  } cases[] = {
      {"the help page declined", "answer no\nanswer ok\n", {document_box}},
      {"the help page asked for", "answer yes\nanswer ok\nanswer ok\n", {page_box, document_box}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(document());
    const EmptySearchPath nothing_installed(root / "empty");
    load_person("eleni_m_4.dat");
    EXPECT_TRUE(run(c.answers + click_at(form.at("infos")) + "wait 100\n", [] { open_person_window(); }));
    EXPECT_TRUE(fs::is_regular_file(document()));
    EXPECT_EQ(read_bytes(document()), "");
    std::vector<std::string> boxes = boxes_seen();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("Could not detect Open Office"), std::string::npos) << boxes[0];
    boxes.erase(boxes.begin());
    EXPECT_EQ(boxes, c.boxes_after_the_question);
    // The editor was asked for: the start was tried and failed.
    EXPECT_FALSE(transcript_lines_starting("run \"C:\\\\Windows\\\\notepad.exe\"").empty());
  }
}

}  // namespace
}  // namespace screens_test
