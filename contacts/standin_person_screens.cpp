// Stand-ins until the person screens exist: each returns at once.
#include "contacts/person_screens.h"

void find_persons_window() {}
bool new_person_window() { return false; }
void open_person_window() {}
