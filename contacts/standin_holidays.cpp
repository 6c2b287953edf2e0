// Stand-in until the holidays window exists: it returns at once.
#include "contacts/holidays.h"

void holidays_window() {}
