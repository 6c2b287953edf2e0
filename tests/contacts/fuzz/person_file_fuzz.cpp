// Fuzz target: any bytes as a person file, read by load_person. The field
// splitter must have its default separators back afterwards, the search
// test must run on whatever was read, and a record that save_person writes
// must read back as the same record and save again to the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "contacts/fields.h"
#include "contacts/persons.h"
#include "host/headless.h"
#include "tests/contacts/fuzz/fuzz_folder.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

bool same_record(const PERSONDATA& a, const PERSONDATA& b) {
  if (a.CODE != b.CODE || a.NAME != b.NAME || a.SURNAME != b.SURNAME || a.ADDRESS != b.ADDRESS || a.AREA != b.AREA ||
      a.PROFESSION != b.PROFESSION || a.COUNTRY != b.COUNTRY || a.AREACODE != b.AREACODE ||
      a.TELEPHONE != b.TELEPHONE || a.CELLPHONE != b.CELLPHONE || a.EMOTICON != b.EMOTICON || a.EMAIL != b.EMAIL ||
      a.OTHER != b.OTHER || a.PICTUREFILE != b.PICTUREFILE || a.COMMENTFILE != b.COMMENTFILE)
    return false;
  for (int k = 0; k < 3; ++k)
    if (a.BIRTH[k] != b.BIRTH[k]) return false;
  for (int i = 0; i < MAX_CUSTOM_FIELDS; ++i)
    if (a.CUSTOM[1][i] != b.CUSTOM[1][i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  enter_fuzz_folder("person-file-fuzz");
  host::headless::reset();
  init_field_splitter();
  init_person_record();
  set_custom_field_count(20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!file_write_atomic("Database\\case.dat", bytes)) std::abort();
  load_person("case.dat");
  if (current_person_file() != "case.dat") std::abort();
  if (split_fields("a(b,c,d)") != 5 || field_text(3) != "c") std::abort();

  // The search test on what was read: each field asked for itself.
  PERSONQUERY q;
  const PERSONDATA& p = current_person();
  q.name = p.NAME;
  q.area = p.AREA;
  q.telephone = p.CELLPHONE;
  for (int i = 0; i < MAX_CUSTOM_FIELDS; ++i) q.custom[i] = p.CUSTOM[1][i].substr(0, p.CUSTOM[1][i].find(','));
  person_matches(q);

  // What is written reads back whole.
  if (save_person("out.dat") == PersonSave::written) {
    const PERSONDATA saved = current_person();
    std::string first;
    if (!file_read_all("Database\\out.dat", first)) std::abort();
    load_person("out.dat");
    if (!same_record(saved, current_person())) std::abort();
    if (save_person("out.dat") != PersonSave::written) std::abort();
    std::string second;
    if (!file_read_all("Database\\out.dat", second) || second != first) std::abort();
  } else if (person_save_notice().empty()) {
    std::abort();
  }
  return 0;
}
