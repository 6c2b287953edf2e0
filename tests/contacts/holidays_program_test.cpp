// The real program on the headless backend with the word "holidays": on the
// virtual clock (TELDRUM_DATE) the holidays window alone, topmost, then the
// shut-down; "pasxa" before it wins.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/cp1253.h"
#include "teldrum_run_fixture.h"

namespace {

using teldrum_run::read_file;
using teldrum_run::write_file;
namespace fs = std::filesystem;

// A program folder as it ships, with the packer, three persons (two born on
// 3 March, one on 4 March) and the name days of those days.
class HolidaysRun : public teldrum_run::TeldrumRunTest {
 protected:
  void SetUp() override {
    make_program_folder({"Resources", "Art", "Sounds"});
    if (HasFatalFailure()) return;
    fs::create_directories(folder / "Database");
    struct P {
      const char* file;
      const char* name;
      const char* surname;
      const char* birth;
    } persons[] = {{"nikos_papas_1.dat", "Νίκος", "Παπάς", "3|3|1970"},
                   {"eleni_dimou_2.dat", "Ελένη", "Δήμου", "3|3|1985"},
                   {"giorgos_alexiou_3.dat", "Γιώργος", "Αλεξίου", "4|3|1990"}};
    std::string index;
    int code = 0;
    for (const P& p : persons) {
      write_file(folder / "Database" / p.file,
                 host::utf8_to_cp1253("CODE(" + std::to_string(++code) + ")\r\nNAME(" + p.name + ")\r\nSURNAME(" +
                                      p.surname + ")\r\nBIRTH(" + p.birth + ")\r\n"));
      index += std::string(p.file) + "\r\n";
    }
    write_file(folder / "Database" / "map.map", index);
    write_file(folder / "database.dat", "3\r\n");
    write_file(folder / "namedays.dat",
               host::utf8_to_cp1253("day|3|3|Ευτρόπιος| |0|0|0|\r\nday|4|3|Γεράσιμος| |0|0|0|\r\n"));
  }

  // Runs teldrum with the words at the date on the script, with no run state
  // of an earlier run; the exit status.
  int run(const std::vector<std::string>& words, const std::string& date, const std::string& script) {
    fs::remove(folder / "boot");
    return run_teldrum(words, date, script);
  }

  // A look at the listing, then a click on the window's "exit" (centred,
  // 30 pixels above the bottom of the 640 x 480 window).
  static constexpr const char* kLookAndLeave = "wait 500\nmove 320 460\nwait 40\nclick 320 460\nwait 200\n";
};

TEST_F(HolidaysRun, TheWindowAloneTopmostThenTheShutDown) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"holidays"}, {"xyz", "HOLIDAYS"}, {"HoLiDaYs", "pasxa"}}) {
    SCOPED_TRACE(words.back());
    ASSERT_EQ(run(words, "2009-03-03 10:00:00", kLookAndLeave), 0) << all();
    const int on = at("topmost on"), off = at("topmost off");
    ASSERT_GE(on, 0) << all();
    ASSERT_GT(off, on) << all();
    // Inside it: the two days with birthdays and the reminder.
    const std::vector<std::string> sounds = {"sound \"Sounds\\\\result.wav\"", "sound \"Sounds\\\\result.wav\"",
                                             "sound \"Sounds\\\\reminder.wav\""};
    EXPECT_EQ(starting("sound "), sounds) << all();
    EXPECT_GT(at("sound "), on);
    EXPECT_LT(at("sound \"Sounds\\\\reminder.wav\""), off);
    // No other screen, and no Easter box from a later word.
    EXPECT_TRUE(starting("box ").empty()) << all();
    // Then the shut-down: the due backup, the run state, the end.
    EXPECT_GT(at("run \""), off) << all();
    EXPECT_EQ(lines.back(), "exit 0");
    EXPECT_EQ(read_file(folder / "boot").substr(0, 3), "0\r\n");
    EXPECT_FALSE(fs::exists(folder / "window_ready"));
  }
}

TEST_F(HolidaysRun, PasxaFirstShowsOnlyTheEasterBox) {
  ASSERT_EQ(run({"pasxa", "holidays"}, "2009-03-03 10:00:00", "answer ok\n"), 0) << all();
  const std::vector<std::string> boxes = starting("box ");
  ASSERT_EQ(boxes.size(), 1u) << all();
  EXPECT_NE(boxes[0].find("caption=\"Pasxa\""), std::string::npos) << boxes[0];
  EXPECT_LT(at("topmost"), 0) << all();
  EXPECT_TRUE(starting("sound ").empty()) << all();
  EXPECT_EQ(lines.back(), "exit 0");
}

TEST_F(HolidaysRun, AWordLikeHolidaysIsNotIt) {
  // "holiday" (without the s) is ignored: the normal run's menu comes; the
  // script running out closes it from outside.
  run({"holiday"}, "2009-03-03 10:00:00", "wait 500\n");
  EXPECT_LT(at("topmost"), 0) << all();
  EXPECT_TRUE(starting("sound ").empty()) << all();
}

TEST_F(HolidaysRun, OnTheLastDayOfAMonthOnlyThatDay) {
  // 31 March with a birthday on the 31st and one on 1 April: only the 31st
  // is listed, so one result sound.
  write_file(folder / "Database" / "anna_triti_4.dat",
             host::utf8_to_cp1253("CODE(4)\r\nNAME(Άννα)\r\nSURNAME(Τρίτη)\r\nBIRTH(31|3|1980)\r\n"));
  write_file(folder / "Database" / "maria_aprili_5.dat",
             host::utf8_to_cp1253("CODE(5)\r\nNAME(Μαρία)\r\nSURNAME(Απρίλη)\r\nBIRTH(1|4|1980)\r\n"));
  write_file(folder / "Database" / "map.map", "anna_triti_4.dat\r\nmaria_aprili_5.dat\r\n");
  ASSERT_EQ(run({"holidays"}, "2009-03-31 10:00:00", kLookAndLeave), 0) << all();
  const std::vector<std::string> sounds = {"sound \"Sounds\\\\result.wav\"", "sound \"Sounds\\\\reminder.wav\""};
  EXPECT_EQ(starting("sound "), sounds) << all();
}

}  // namespace
