// guicenter's entry.
#include "guicenter/control_center.h"
#include "platform/kavrounit.h"

int main() {
  set_program_name("guicenter");
  // guicenter_main never returns: it ends the program with exit code 0.
  guicenter_main();
}
