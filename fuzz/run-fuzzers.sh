#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them.
#
#   fuzz/run-fuzzers.sh short [TARGET...]  the bounded run of the test command: each target
#                                          for a few seconds from its committed seeds, fixed seed
#   fuzz/run-fuzzers.sh long [TARGET...]   each target for FUZZ_SECONDS (default 600), keeping
#                                          its working corpus in the output folder between runs
#   fuzz/run-fuzzers.sh build              compile only
#
# Inputs may be up to 1 MB (so slowness can be found) and each has a 10 s time limit. Output
# (binaries, working corpora, crash inputs) goes to build/fuzz or FUZZ_OUT; the committed
# seeds in fuzz/corpus/<target> are only read. A crash input, once fixed, is kept among those
# seeds (named crash-<what>), which every short run replays first.
# Each run prints libFuzzer's final statistics: executions and executions per second.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${FUZZ_OUT:-$root/build/fuzz}
mode=${1:-short}
mode=${mode#--}
[ $# -gt 0 ] && shift
all=(import_files_fuzzer settings_file_fuzzer catalogue_fuzzer language_file_fuzzer
     scenario_fuzzer device_replies_fuzzer)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

if ! command -v clang++ >/dev/null 2>&1; then
  echo "run-fuzzers: clang++ is not installed" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTAVIK_FUZZERS=ON -DTAVIK_BUILD_TESTS=OFF -DTAVIK_SANITIZE=ON >"$out.configure.log" 2>&1 ||
  { tail -n 30 "$out.configure.log"; exit 1; }
cmake --build "$out" -j "${FUZZ_JOBS:-2}" --target fuzzers >"$out.build.log" 2>&1 ||
  { tail -n 40 "$out.build.log"; exit 1; }
[ "$mode" = build ] && exit 0

common=(-max_len=1048576 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
status=0
for target in "${targets[@]}"; do
  seeds=$root/fuzz/corpus/$target
  mkdir -p "$out/artifacts/$target"
  case "$mode" in
    short)
      work=$(mktemp -d)
      echo "== $target"
      "$out/fuzz/$target" "${common[@]}" -seed=1 -max_total_time="${FUZZ_SHORT_SECONDS:-4}" \
        -artifact_prefix="$out/artifacts/$target/" "$work" "$seeds" 2>&1 |
        grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==|SUMMARY|fuzz check)' ||
        true
      "$out/fuzz/$target" -runs=0 "$seeds" >/dev/null 2>&1 || status=1
      if ls "$out/artifacts/$target"/crash-* "$out/artifacts/$target"/timeout-* >/dev/null 2>&1; then
        echo "$target: kept a crash or timeout in $out/artifacts/$target" >&2
        status=1
      fi
      rm -rf "$work"
      ;;
    long)
      mkdir -p "$out/corpus/$target"
      "$out/fuzz/$target" "${common[@]}" -max_total_time="${FUZZ_SECONDS:-600}" \
        -artifact_prefix="$out/artifacts/$target/" "$out/corpus/$target" "$seeds" || status=1
      ;;
    *)
      echo "usage: $0 short|long|build [TARGET...]" >&2
      exit 2
      ;;
  esac
done
exit $status
