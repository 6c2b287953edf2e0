// Teldrum's entry: the modules start in their fixed order, then the main block.
#include <string>
#include <vector>

#include "contacts/program.h"
#include "platform/kavrounit.h"

int main(int argc, char** argv) {
  set_program_name("Teldrum");
  std::vector<std::string> words(argv + 1, argv + argc);
  main_program(words);
}
