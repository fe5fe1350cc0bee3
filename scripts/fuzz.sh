#!/usr/bin/env bash
# Builds the libFuzzer targets with AddressSanitizer and UBSan into build-fuzz/
# and runs each one, one after the other, for a fixed number of executions
# from its committed seed corpus. Exits non-zero when any target finds a crash,
# a broken invariant, UB, a leak or a hang.
#
#   scripts/fuzz.sh                 every target, FUZZ_RUNS executions each
#   scripts/fuzz.sh fuzz_track      only the named targets
#
# FUZZ_RUNS (default 2000000), FUZZ_TIMEOUT (seconds per input, default 10),
# FUZZ_MAX_LEN (bytes per input, default 512: the readers work word by word, and
# short inputs run several times faster; longer seeds are cut to it),
# FUZZ_BUILD_DIR (default build-fuzz). Crash inputs land in
# $FUZZ_BUILD_DIR/findings/<target>/, the grown corpus in $FUZZ_BUILD_DIR/corpus/<target>/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
runs="${FUZZ_RUNS:-2000000}"
timeout="${FUZZ_TIMEOUT:-10}"
max_len="${FUZZ_MAX_LEN:-512}"
all_targets=(fuzz_track fuzz_obj_mesh fuzz_positions fuzz_command_line fuzz_ghost)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all_targets[@]}"); fi

bash "$root/scripts/setup.sh"
missing=()
for p in clang libclang-rt-14-dev; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The fuzz subfolder hangs off the test folder, so the tests must be configured;
# only the fuzzers are built.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVEL_FUZZ=ON -DZORVEL_SANITIZE=ON -DZORVEL_TESTS=ON -DZORVEL_BENCH=OFF -DZORVEL_TOOLS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Every UB report is fatal; leaks count as findings.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

failed=0
summary=()
for target in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/$target"
  grown="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/$target.log"
  mkdir -p "$grown" "$findings"
  stamp="$build/$target.started"
  touch "$stamp"
  echo "== $target: $runs executions from $seeds"
  status=0
  # The grown corpus comes first: new inputs are written there, never into the seeds.
  # Standard output is closed: the readers report refused files there. One process
  # (no -jobs/-workers): the machine is shared.
  "$build/tests/fuzz/$target" "$grown" "$seeds" -runs="$runs" -timeout="$timeout" -max_len="$max_len" \
    -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  # A run that died early may not print its statistics: take the last progress line.
  if [ -z "$executions" ]; then executions="$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -n 1)"; fi
  found="$(find "$findings" -type f -newer "$stamp" | wc -l)"
  line="$target: ${executions:-?} executions, $found finding(s), exit $status"
  echo "$line"
  summary+=("$line")
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    echo "   log: $log"
    find "$findings" -type f -newer "$stamp" -printf '   %p\n'
    grep -E 'ERROR|runtime error|invariant broken|SUMMARY' "$log" | head -n 5 | sed 's/^/   /' || true
  fi
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
