// Stand-ins until the holidays and about windows exist: each returns at once.
#include "contacts/holidays.h"

void holidays_window() {}
void about_window() {}
