// A program folder with an empty "Database" folder for the tests of the
// person record, the person file and the persons index: the program folder
// fixture (temporary folder made current, headless window, program ends
// turned into exceptions), the field splitter and the record at their
// module start, and an empty object table.
#pragma once
#include <string>

#include "backup_fixture.h"
#include "contacts/fields.h"
#include "contacts/person_index.h"
#include "contacts/persons.h"
#include "gui/objects.h"
#include "host/cp1253.h"

namespace persons_test {

using namespace backup_test;

// Code page 1253 bytes of a UTF-8 text.
inline std::string cp(const std::string& utf8) { return host::utf8_to_cp1253(utf8); }

// The lines joined, each ending CR LF.
inline std::string crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

class PersonsTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    fs::create_directories(folder / "Database");
    init_field_splitter();
    init_person_record();
    person_index_reset();
    set_font("arial", "greek", 15, 0, 0, 0);
    reset_objects(0);
  }

  void TearDown() override {
    reset_objects(0);
    final_person_record();
    person_index_reset();
    init_field_splitter();
    ProgramFolderTest::TearDown();
  }

  fs::path db(const std::string& name) const { return folder / "Database" / name; }
  void put(const std::string& name, const std::string& bytes) const { write_bytes(db(name), bytes); }
  std::string get(const std::string& name) const { return read_bytes(db(name)); }
  // Whether the program stopped (a run-time error) while running f.
  template <class F>
  static bool stops(F f) {
    try {
      f();
    } catch (const ProgramEnded&) {
      return true;
    }
    return false;
  }
};

}  // namespace persons_test
