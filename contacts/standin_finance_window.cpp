// Stand-in until the finance window exists: returns at once.
#include "contacts/finance_window.h"

void finance_window() {}
