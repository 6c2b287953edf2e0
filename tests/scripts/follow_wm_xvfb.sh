#!/usr/bin/env bash
# The window that follows the pointer (follow_xvfb.sh), with a window
# manager on the display: openbox.
# ctest: plain-build
set -euo pipefail
TELDRUM_TEST_WM=openbox exec bash "$2/tests/scripts/follow_xvfb.sh" "$@"
