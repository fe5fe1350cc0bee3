#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite twice: first
# the Release build (build/), then a build under AddressSanitizer and UBSan (build-asan/
# beside it) where any sanitizer report, in a test or in a program a test starts, fails
# the run (scripts/sanitized-ctest.sh). GL tests run for real: without a display an Xvfb
# server is started for both. In each pass the simulation's tests (sim.*, no window, no
# GL) are built and run first, and a failure there stops the run within seconds.
# Between the two, the simulation's tests run once more under ThreadSanitizer (build-tsan/),
# where the course generator, the checks, the ghosts and the file writer run their worker
# threads: a data race fails the run. ZORVEL_SANITIZE_PASS=0 skips both sanitizer passes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVEL_BUILD_DIR:-$root/build}"
asan_build="$build-asan"
tsan_build="$build-tsan"
jobs="$(nproc)"
sim='^sim\.'
bash "$root/scripts/setup.sh"

# Warnings are errors here: CI fails on a warning in any target.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORVEL_WERROR=ON -DZORVEL_TESTS=ON -DZORVEL_BENCH=ON "$@" >/dev/null
echo "== Simulation tests (Release, $build)"
cmake --build "$build" -j "$jobs" --target zorvel_sim_tests
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 900 -R "$sim") ||
  { echo "The simulation's tests failed: the rest is not run"; exit 1; }
cmake --build "$build" -j "$jobs"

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
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 900 -E "$sim") || status=1

if [ "${ZORVEL_SANITIZE_PASS:-1}" != "0" ]; then
  cmake -S "$root" -B "$tsan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEL_SANITIZE_THREAD=ON \
    -DZORVEL_BENCH=OFF -DZORVEL_WERROR=ON "$@" >/dev/null
  echo "== Simulation tests under ThreadSanitizer ($tsan_build)"
  cmake --build "$tsan_build" -j "$jobs" --target zorvel_sim_tests
  # A race ends the test at once with status 66, which no test expects of itself.
  (cd "$tsan_build" && TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1" \
    ctest --output-on-failure -j "$jobs" --timeout 900 -R "$sim") || status=1
  # Benchmarks are not tests; the generators and both game programs are, as children.
  cmake -S "$root" -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEL_SANITIZE=ON \
    -DZORVEL_BENCH=OFF -DZORVEL_WERROR=ON "$@" >/dev/null
  echo "== Simulation tests under AddressSanitizer and UBSan ($asan_build)"
  cmake --build "$asan_build" -j "$jobs" --target zorvel_sim_tests
  bash "$root/scripts/sanitized-ctest.sh" "$asan_build" -R "$sim" ||
    { echo "The simulation's tests failed under the sanitizers: the rest is not run"; exit 1; }
  echo "== Tests under AddressSanitizer and UBSan ($asan_build)"
  cmake --build "$asan_build" -j "$jobs"
  # The soak judges resident memory, which the sanitizer's allocator (freed blocks held in
  # quarantine, large ones unmapped when they leave it) moves by 10 % either way; it runs
  # in the Release pass.
  bash "$root/scripts/sanitized-ctest.sh" "$asan_build" -E "$sim|^soak-" || status=1
fi
exit "$status"
