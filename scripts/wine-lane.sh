#!/usr/bin/env bash
# Runs a test script with the DISPLAY and Wine prefix of the lane ctest gave it (else lane 1);
# the Windows programs it starts through scripts/wine-exec.sh land on the same lane.
source "$(dirname "$0")/wine-env.sh"
tavik_use_test_lane
exec "$@"
