#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite twice: first
# the Release build (build/), then a build under AddressSanitizer and UBSan (build-asan/
# beside it) where any sanitizer report, in a test or in a program a test starts, fails
# the run. GL tests run for real: without a display an Xvfb server is started for both.
# ZORVEL_SANITIZE_PASS=0 skips the sanitizer pass.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVEL_BUILD_DIR:-$root/build}"
asan_build="$build-asan"
bash "$root/scripts/setup.sh"
# Warnings are errors here: CI fails on a warning in any target.
ZORVEL_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DZORVEL_WERROR=ON -DZORVEL_TESTS=ON -DZORVEL_BENCH=ON "$@"

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      # -noreset: a server that resets whenever its last client leaves refuses the
      # connections made meanwhile, and tests connect and leave all the time.
      Xvfb ":$n" -screen 0 1680x1050x24 -nolisten tcp -noreset >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
      break
    fi
  done
  xdpyinfo >/dev/null 2>&1 || { echo "No X display could be started for the GL tests"; exit 1; }
fi

status=0
echo "== Tests (Release, $build)"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 900) || status=1

if [ "${ZORVEL_SANITIZE_PASS:-1}" != "0" ]; then
  # Benchmarks are not tests; the generators and both game programs are, as children.
  echo "== Tests under AddressSanitizer and UBSan ($asan_build)"
  cmake -S "$root" -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEL_SANITIZE=ON \
    -DZORVEL_BENCH=OFF -DZORVEL_WERROR=ON "$@" >/dev/null
  cmake --build "$asan_build" -j "$(nproc)"

  # AddressSanitizer and LeakSanitizer write each process's reports to a file of its own
  # here, so a child whose exit status a test does not look at cannot hide one. UBSan (a
  # runtime of its own under GCC) ignores log_path: its reports go to standard error and
  # end the process with status 86, which no test expects of a program.
  reports="$asan_build/sanitizer-reports"
  rm -rf "$reports"
  mkdir -p "$reports"
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:exitcode=85:log_path=$reports/asan:log_exe_name=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"
  export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
  # The soak judges resident memory, which the sanitizer's allocator (freed blocks held in
  # quarantine, large ones unmapped when they leave it) moves by 10 % either way; it runs
  # in the Release pass.
  (cd "$asan_build" && ctest --output-on-failure -j "$(nproc)" --timeout 900 -E '^soak-') || status=1

  shopt -s nullglob
  found=("$reports"/*)
  for f in "${found[@]}"; do
    echo "== Sanitizer report $(basename "$f")"
    cat "$f"
  done
  log="$asan_build/Testing/Temporary/LastTest.log"
  ub=0
  if [ -f "$log" ]; then ub=$(grep -c ": runtime error: " "$log" || true); fi
  if [ "${#found[@]}" -gt 0 ] || [ "$ub" -gt 0 ]; then
    [ "$ub" -gt 0 ] && grep -B2 -A12 ": runtime error: " "$log"
    echo "Sanitizer reports: ${#found[@]} from ASan/LSan (in $reports), $ub UBSan lines in $log"
    status=1
  fi
fi
exit "$status"
