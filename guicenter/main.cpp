// guicenter's entry.
#include "guicenter/control_center.h"

int main() { guicenter_main(); }
