#!/usr/bin/env bash
# Runs a Windows program of the build under the tests' Wine prefix (the lane ctest gave the
# test, else lane 1); CMake uses it as the emulator for test executables. Orvo.dll is found
# through WINEPATH.
source "$(dirname "$0")/wine-env.sh"
tavik_use_test_lane
if [ -n "${TAVIK_WIN_OUTPUT_DIR:-}" ]; then
  export WINEPATH="Z:${TAVIK_WIN_OUTPUT_DIR//\//\\}"
fi
exec wine "$@"
