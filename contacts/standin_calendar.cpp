// Stand-in until the month calendar exists: returns at once.
#include "contacts/calendar.h"

void calendar_window() {}
