// The comment document of "infos" in the Open Person window: made only where
// nothing stands under its name, so a link placed in the program folder
// never makes the program write where the link leads.
#include <string>
#include <vector>

#include "empty_search_path.h"
#include "host/process.h"
#include "host/transcript.h"
#include "person_screens_fixture.h"
#include "refusing_files.h"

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
    refusing_files::refuse_nothing();
    host::set_run_handler(nullptr);
    ScreensTest::TearDown();
  }
  // Presses "infos" and returns from the editor; without an editor to
  // start (`starts` false), the one box is answered.
  void press_infos(bool starts = true) {
    load_person("eleni_m_4.dat");
    const std::string answers = asks && starts ? "answer no\nanswer ok\n" : "answer ok\n";
    EXPECT_TRUE(run(answers + click_at(form.at("infos")) + "wait 100\n", [] { open_person_window(); }));
  }
  fs::path document() const { return folder / "Database" / "eleni_m_4.odt"; }

  std::map<std::string, Box> form;
  bool asks = false;
  std::vector<std::string> opened;
};

// A link to a file is the user's document and opens in the editor; where
// the document cannot be made (a link that leads nowhere, a full disk) a
// box says so and where it would be, and no editor is started nor waited
// for.
TEST_F(CommentDocument, ALinkUnderTheNameIsNeverWrittenThrough) {
  const fs::path outside = root / "Outside";
  fs::create_directories(outside);
  const std::string not_made_box =
      "box caption=\" \" text=" +
      host::transcript_quote(cp("Δεν ήταν δυνατή η δημιουργία του εγγράφου:\n") + cp(document().string())) +
      " buttons=OK icon=! answer=ok";
  enum class AtTheName { link_to_nowhere, link_to_a_file, nothing_and_a_full_disk };
  struct Case {
    const char* what;
    AtTheName at;
    fs::path target;  // where the link leads
  } cases[] = {
      {"a link that leads nowhere", AtTheName::link_to_nowhere, outside / "made_by_the_program.odt"},
      {"a link to a file outside", AtTheName::link_to_a_file, outside / "the_users.odt"},
      {"nothing there, and the disk full", AtTheName::nothing_and_a_full_disk, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(document());
    if (c.at == AtTheName::link_to_a_file) write_bytes(c.target, "the user's own");
    if (c.at == AtTheName::nothing_and_a_full_disk) refusing_files::refuse_writing("eleni_m_4.odt");
    else fs::create_symlink(c.target, document());
    opened.clear();
    host::transcript_clear();
    press_infos(c.at == AtTheName::link_to_a_file);
    refusing_files::refuse_nothing();
    const std::vector<std::string> boxes = boxes_seen();
    if (c.at == AtTheName::link_to_a_file) {
      EXPECT_EQ(read_bytes(c.target), "the user's own");
      EXPECT_EQ(opened.size(), 1u) << "the editor opens the document";
      ASSERT_FALSE(boxes.empty());
      EXPECT_NE(boxes.back().find("Πατήστε OK όταν ολοκληρώσετε"), std::string::npos) << boxes.back();
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{not_made_box});
      EXPECT_TRUE(opened.empty()) << "no editor starts";
      EXPECT_TRUE(transcript_lines_starting("run ").empty());
    }
    if (c.at == AtTheName::nothing_and_a_full_disk) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(document())));
    } else {
      EXPECT_TRUE(fs::is_symlink(document()));
      EXPECT_EQ(fs::exists(c.target), c.at == AtTheName::link_to_a_file);
    }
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
