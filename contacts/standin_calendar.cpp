// Stand-ins until the month calendar and its date arithmetic exist.
#include "contacts/calendar.h"

void calendar_window() {}

bool is_leap_year(std::int32_t year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

std::int32_t days_in_month(std::int32_t month, std::int32_t year) {
  switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return is_leap_year(year) ? 29 : 28;
    default: return 31;
  }
}

std::int32_t date_number(std::int32_t day, std::int32_t month, std::int32_t year, std::int32_t kind) {
  return -1;
}
