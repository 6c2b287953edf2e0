// Fuzz target: any bytes as the persons index (and, before a zero byte, as
// "database.dat"), through the start-up check, the code reader, a creation
// and deletions. Every box is answered. A person created is listed once at
// the end of the index with every earlier line kept; a person deleted is no
// longer listed, and "map2.map" equals the new index.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contacts/fields.h"
#include "contacts/person_index.h"
#include "contacts/persons.h"
#include "contacts/program_folder.h"
#include "host/headless.h"
#include "tests/contacts/fuzz/fuzz_folder.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

// The lines as the readers take them (CR LF, LF or CR ends).
std::vector<std::string> lines_of(const std::string& bytes) {
  const std::vector<std::string_view> lines = split_text_lines(bytes);
  return std::vector<std::string>(lines.begin(), lines.end());
}

std::string read(const char* name) {
  std::string bytes;
  file_read_all(name, bytes);
  return bytes;
}

void check_deleted(const std::string& file) {
  std::string index = read("Database\\map.map");
  for (const std::string& l : lines_of(index))
    if (same_text(l, file)) std::abort();
  if (read("Database\\map2.map") != index) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  enter_fuzz_folder("person-index-fuzz");
  host::headless::reset();
  open_graphics_window("fuzz", 320, 200, 0);
  program_folder_init();
  init_field_splitter();
  init_person_record();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t zero = bytes.find('\0');
  file_remove("database.dat");
  if (zero != std::string::npos) {
    if (!file_write_atomic("database.dat", bytes.substr(0, zero))) std::abort();
    bytes = bytes.substr(zero + 1);
  }
  if (!file_write_atomic("Database\\map.map", bytes)) std::abort();
  file_remove("Database\\anna_bee_1.dat");
  person_index_reset();
  host::headless::set_script("answer ok\nanswer ok\nanswer ok\nanswer ok\n");

  check_database_map();  // the index is there: no question
  std::int32_t code = next_person_code();
  if (code < 0) std::abort();
  const std::vector<std::string> before = lines_of(read("Database\\map.map"));
  if (code > 0 && create_person(std::to_string(code), "Anna", "Bee")) {
    const std::string file = last_created_person_file();
    std::vector<std::string> after = lines_of(read("Database\\map.map"));
    if (after.size() != before.size() + 1 || after.back() != file) std::abort();
    for (std::size_t i = 0; i < before.size(); ++i)
      if (after[i] != before[i]) std::abort();
    if (commit_person_code() == code && next_person_code() != (code == 2147483647 ? 0 : code + 1)) std::abort();
    if (!delete_person(file)) std::abort();
    check_deleted(file);
    file_remove(("Database\\" + file).c_str());
  }
  // The first listed line, whatever it holds, deleted.
  if (!before.empty() && delete_person(before[0])) check_deleted(before[0]);
  return 0;
}
