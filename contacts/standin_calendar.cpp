// Stand-in until the month calendar screen exists.
#include "contacts/calendar.h"

void calendar_window() {}
void draw_month_calendar(int x, int y, int right, int bottom, int month, int year) {}
