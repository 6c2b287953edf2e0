// The finance window: the ledger of the current user with its month graph
// and day list.
#pragma once

// Runs the screen until it is left.
void finance_window();
