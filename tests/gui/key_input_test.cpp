// The turn's key input switch: while it is off, turns leave typed keys
// pending for the screen's own poll_key; every new screen switches it on.
#include <string>
#include <vector>

#include "gui/event_turn.h"
#include "gui/painters.h"
#include "turn_fixture.h"

namespace {

class KeyInput : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    create_object("b1", "BUTTON", "1", "", "", "", 20, 20, 0, 0);  // focused: the first object
    create_object("b2", "BUTTON", "1", "", "", "", 60, 20, 0, 0);
    draw_all_objects();
  }
  // Runs turns while the script's keys arrive (20 virtual ms apart), the
  // pointer standing still, then takes every key that is still pending.
  std::vector<std::string> turns_then_pending(const std::string& script, int turns = 40) {
    host::headless::set_script(script + "wait 100000\n");
    for (int n = 0; n < turns; ++n) gui_event_turn();
    std::vector<std::string> left;
    for (std::string k = poll_key(); !k.empty(); k = poll_key()) left.push_back(k);
    return left;
  }
};

TEST_F(KeyInput, OnByDefaultTheTurnTakesEveryKeyKnownOrNot) {
  EXPECT_TRUE(key_input());
  EXPECT_EQ(turns_then_pending("key ESCAPE\nkey A\nkey TAB\n"), std::vector<std::string>{});
  EXPECT_EQ(focused_object_name(), "b2") << "the TAB was acted on";
}

TEST_F(KeyInput, OffTheTurnLeavesEveryKeyPendingInOrder) {
  set_key_input(false);
  EXPECT_FALSE(key_input());
  const std::vector<std::string> expected = {"escape", "a", "tab", "f12"};
  EXPECT_EQ(turns_then_pending("key ESCAPE\nkey A\nkey TAB\nkey F12\n"), expected);
  EXPECT_EQ(focused_object_name(), "b1") << "TAB did not move the focus";
  EXPECT_FALSE(transcript_has("box ")) << "F12 asked nothing";
}

TEST_F(KeyInput, OffThePointerStillWorks) {
  set_key_input(false);
  create_object("layer", "LAYER", "1", "", "", "", 100, 100, 300, 300);
  run(click("layer"));
  EXPECT_EQ(object_value("layer"), "4");
}

TEST_F(KeyInput, ANewScreenSwitchesItOnAgain) {
  set_key_input(false);
  reset_objects(0);
  EXPECT_TRUE(key_input());
  create_object("b1", "BUTTON", "1", "", "", "", 20, 20, 0, 0);
  EXPECT_EQ(turns_then_pending("key ESCAPE\n"), std::vector<std::string>{});
}

}  // namespace
