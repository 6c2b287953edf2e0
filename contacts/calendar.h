// The month calendar and the date arithmetic.
#pragma once

// Runs the month calendar screen until it is left.
void calendar_window();
