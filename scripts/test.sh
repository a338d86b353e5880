#!/usr/bin/env bash
# Bootstraps, builds both trees and runs every test: native (ASan/UBSan) and Windows (Wine,
# on private Xvfbs), and the device and store tests once more under ThreadSanitizer. Ends
# with the time of each phase and one line "N passed, N failed".
#   TAVIK_BUILD_ROOT   where builds, the Wine prefix and logs go (default: build/)
#   TAVIK_ONLY         "native", "tsan" or "win" to run one tree
#   TAVIK_TEST_REGEX   passed to ctest -R
#   TAVIK_TEST_LANES   how many Wine prefix and Xvfb pairs the Windows tests run on (default 3)
# The Windows tests never run in the program's own prefix (build/wine-prefix): the run fails
# if its registry changed meanwhile.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${TAVIK_BUILD_ROOT:-$root/build}
export TAVIK_BUILD_ROOT=$build_root
jobs=$(nproc)
only=${TAVIK_ONLY:-}
regex=${TAVIK_TEST_REGEX:-}
started=$(date +%s)

# How long each phase took, printed at the end.
timings=()
timed() {  # label command...
  local label=$1 start status
  shift
  start=$(date +%s)
  "$@"
  status=$?
  timings+=("$label $(($(date +%s) - start)) s")
  return $status
}

timed "set-up" "$root/scripts/bootstrap.sh" ||
  { echo "bootstrap failed"; echo "0 passed, 1 failed"; exit 1; }

total_passed=0
total_failed=0
add_counts() {  # ctest log
  local summary
  summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n 1)
  if [ -z "$summary" ]; then
    # No summary: nothing ran, or the build broke before ctest.
    total_failed=$((total_failed + 1))
    return
  fi
  local failed total
  failed=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
  total=$(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/')
  local skipped
  skipped=$(grep -c '(Skipped)' "$1" || true)
  total_passed=$((total_passed + total - failed - skipped))
  total_failed=$((total_failed + failed))
}

run_ctest() {  # build-dir log [extra ctest arguments]
  local args=(--test-dir "$1" -j "$jobs" --output-on-failure --timeout 300 "${@:3}")
  [ -n "$regex" ] && args+=(-R "$regex")
  ctest "${args[@]}" >"$2" 2>&1
  # What a failed test printed, so a CI log says why and not only which: of a GoogleTest
  # suite, the cases that failed or were running when it died.
  if grep -qE '\*\*\*(Failed|Exception|Timeout)' "$2"; then
    echo "-- output of the failed tests:"
    awk -v mode=failures -f "$root/scripts/ctest-report.awk" "$2" | head -n 600
  fi
  # A test that passed only on its second try is named, never hidden.
  local retried
  retried=$(awk -v mode=retried -f "$root/scripts/ctest-report.awk" "$2")
  if [ -n "$retried" ]; then
    echo "-- passed only on a second try (look into these):"
    echo "$retried"
  fi
  tail -n 25 "$2"
  add_counts "$2"
}

mkdir -p "$build_root"
if [ "$only" != "win" ] && [ "$only" != "tsan" ]; then
  echo "== native build (ASan/UBSan)"
  native=$build_root/native
  if cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVIK_WERROR=ON \
      >"$build_root/native-configure.log" 2>&1 &&
    timed "native build" cmake --build "$native" -j "$jobs" >"$build_root/native-build.log" 2>&1
  then
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      timed "native tests" run_ctest "$native" "$build_root/native-test.log"
  else
    tail -n 40 "$build_root/native-configure.log" "$build_root/native-build.log"
    total_failed=$((total_failed + 1))
  fi
  if [ -x "$root/fuzz/run-fuzzers.sh" ]; then
    echo "== short fuzz runs of every external input"
    if "$root/fuzz/run-fuzzers.sh" short >"$build_root/fuzzers.log" 2>&1; then
      total_passed=$((total_passed + 1))
      grep -E '^(==|stat::)' "$build_root/fuzzers.log" | paste - - - | column -t || true
    else
      tail -n 40 "$build_root/fuzzers.log"
      total_failed=$((total_failed + 1))
    fi
  fi
  if [ -x "$root/fuzz/run-xml-fuzzer.sh" ]; then
    echo "== short fuzz run"
    if timed "fuzz" "$root/fuzz/run-xml-fuzzer.sh" --short >"$build_root/fuzz.log" 2>&1; then
      total_passed=$((total_passed + 1))
    else
      tail -n 30 "$build_root/fuzz.log"
      total_failed=$((total_failed + 1))
    fi
  fi
fi

if [ -z "$only" ] || [ "$only" = "tsan" ]; then
  echo "== native build (ThreadSanitizer), device and store tests"
  tsan=$build_root/native-tsan
  tsan_targets=(store_tests device_tests worker_tests protocol_tests catalogue_tests
                real_hidapi_tests)
  if cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVIK_WERROR=ON \
      -DTAVIK_THREAD_SANITIZER=ON >"$build_root/tsan-configure.log" 2>&1 &&
    timed "tsan build" cmake --build "$tsan" -j "$jobs" --target "${tsan_targets[@]}" \
      >"$build_root/tsan-build.log" 2>&1; then
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
      timed "tsan tests" run_ctest "$tsan" "$build_root/tsan-test.log"
  else
    tail -n 40 "$build_root/tsan-configure.log" "$build_root/tsan-build.log"
    total_failed=$((total_failed + 1))
  fi
fi

if [ "$only" != "native" ] && [ "$only" != "tsan" ]; then
  echo "== Windows build (mingw-w64), tests under Wine"
  source "$root/scripts/wine-env.sh"
  # The program's own prefix must come out of the tests as it went in.
  run_prefix_before=$(tavik_registry_fingerprint "$tavik_run_prefix")
  # The tests run on lanes, each a Wine prefix with its own server and Xvfb (see
  # cmake/TavikTests.cmake). The prefixes are made while the build runs.
  lanes=${TAVIK_TEST_LANES:-3}
  lane_pids=()
  xvfb_pids=()
  stop_lanes() {
    local lane
    for lane in $(seq 1 "$lanes"); do
      WINEPREFIX=$tavik_test_lanes/$lane/prefix wineserver -k 2>/dev/null
      rm -f "$tavik_test_lanes/$lane/display"
    done
    local pid
    for pid in "${xvfb_pids[@]}"; do
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    done
  }
  trap stop_lanes EXIT
  for lane in $(seq 1 "$lanes"); do
    mkdir -p "$tavik_test_lanes/$lane"
    # The Wine desktop belongs to the display its server started with: a stale server of
    # the lane is stopped and started again on the lane's new Xvfb.
    WINEPREFIX=$tavik_test_lanes/$lane/prefix wineserver -k 2>/dev/null || true
    tavik_xvfb_start || { echo "0 passed, 1 failed"; exit 1; }
    xvfb_pids+=("$tavik_xvfb_pid")
    echo "$DISPLAY" >"$tavik_test_lanes/$lane/display"
    (export WINEPREFIX=$tavik_test_lanes/$lane/prefix; tavik_wine_prepare_lane) \
      >"$tavik_test_lanes/$lane/prepare.log" 2>&1 </dev/null &
    lane_pids+=($!)
  done
  # Tests registered without a lane run on lane 1.
  DISPLAY=$(cat "$tavik_test_lanes/1/display")
  export DISPLAY
  win=$build_root/win
  built=0
  cmake -S "$root" -B "$win" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIK_WERROR=ON \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-posix.cmake" -DTAVIK_TEST_LANES="$lanes" \
      -DTAVIK_DEPS_PREFIX="$root/build/deps-win" >"$build_root/win-configure.log" 2>&1 &&
    timed "Windows build" cmake --build "$win" -j "$jobs" >"$build_root/win-build.log" 2>&1 &&
    built=1
  timed "Wine lanes ready" wait "${lane_pids[@]}"
  if [ "$built" = 1 ]; then
    # Wine tests mostly wait (for Wine, for windows to appear): more of them than cores run
    # at once, as many as the lanes have slots.
    wine_jobs=$(grep -o '"slots": [0-9]*' "$win/test-lanes.json" | awk '{n += $2} END {print n}')
    # Under Wine a test process now and then dies while starting or exiting on a loaded
    # machine; such a test gets one more run, and the log names it.
    jobs=$wine_jobs timed "Wine tests" run_ctest "$win" "$build_root/win-test.log" \
      --repeat until-pass:2 \
      --resource-spec-file "$win/test-lanes.json"
  else
    tail -n 40 "$build_root/win-configure.log" "$build_root/win-build.log"
    total_failed=$((total_failed + 1))
  fi
  if [ "$(tavik_registry_fingerprint "$tavik_run_prefix")" = "$run_prefix_before" ]; then
    total_passed=$((total_passed + 1))
  else
    echo "the tests changed the registry of the program's prefix $tavik_run_prefix" \
      "(or the program ran there meanwhile)"
    total_failed=$((total_failed + 1))
  fi
fi

printf 'phase: %s\n' "${timings[@]}"
echo "took $(( $(date +%s) - started )) s"
echo "$total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
