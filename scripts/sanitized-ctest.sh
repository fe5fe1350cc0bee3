#!/usr/bin/env bash
# Runs ctest in a build made with ZORVEL_SANITIZE=ON (the second pass of scripts/test.sh):
#   bash scripts/sanitized-ctest.sh BUILD_DIR [ctest arguments, e.g. -R '^sim\.']
# Fails on a failed test, on any AddressSanitizer or LeakSanitizer report (from a test or
# from a program a test starts) and on any UBSan runtime error. One failure alone is
# forgiven, by running the failed tests once more: LeakSanitizer's own tracer crashing at
# exit (see scripts/sanitizer-reports.sh), when every failed test looks like exactly that
# and there is such a crash report for each.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"
shift
# shellcheck source=scripts/sanitizer-reports.sh
source "$root/scripts/sanitizer-reports.sh"

# AddressSanitizer and LeakSanitizer write each process's reports to a file of its own
# here, so a child whose exit status a test does not look at cannot hide one. UBSan (a
# runtime of its own under GCC) ignores log_path: its reports go to standard error and
# end the process with status 86, which no test expects of a program.
reports="$build/sanitizer-reports"
sanitizer_status=85
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:exitcode=$sanitizer_status:log_path=$reports/asan:log_exe_name=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"

log="$build/Testing/Temporary/LastTest.log"
failed_list="$build/Testing/Temporary/LastTestsFailed.log"

run_ctest() {
  rm -rf "$reports"
  mkdir -p "$reports"
  (cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 900 "$@")
}

# Sorts the reports of the last run into real ones and tracer crashes, prints them, and
# counts UBSan's lines in the log. Sets real_reports, tracer_crashes, ub_lines.
read_reports() {
  real_reports=()
  tracer_crashes=()
  local file
  shopt -s nullglob
  for file in "$reports"/*; do
    if report_is_tracer_crash "$file"; then
      tracer_crashes+=("$file")
      echo "== LeakSanitizer's tracer crashed at exit: $(basename "$file")"
    else
      real_reports+=("$file")
      echo "== Sanitizer report $(basename "$file")"
    fi
    cat "$file"
  done
  shopt -u nullglob
  ub_lines=0
  if [ -f "$log" ]; then ub_lines=$(grep -c ": runtime error: " "$log" || true); fi
  if [ "$ub_lines" -gt 0 ]; then grep -B2 -A12 ": runtime error: " "$log"; fi
  if [ "${#real_reports[@]}" -gt 0 ] || [ "$ub_lines" -gt 0 ]; then
    echo "Sanitizer reports: ${#real_reports[@]} from ASan/LSan (in $reports), $ub_lines UBSan lines in $log"
  fi
}

# True when every failed test of the last run may be run again.
tracer_crash_explains_failures() {
  [ "${#real_reports[@]}" -eq 0 ] && [ "$ub_lines" -eq 0 ] || return 1
  [ -s "$failed_list" ] || return 1
  local names=() name
  mapfile -t names < <(sed 's/^[0-9]*://' "$failed_list")
  [ "${#tracer_crashes[@]}" -ge "${#names[@]}" ] || return 1
  for name in "${names[@]}"; do
    failure_is_tracer_shaped "$(test_output "$log" "$name")" "$sanitizer_status" || return 1
  done
  # By name: --rerun-failed once ran another test in place of the failed one.
  rerun_regex="$(exact_names_regex "${names[@]}")"
  echo "== Running once more, as LeakSanitizer's tracer crashed at exit: ${names[*]}"
}

status=0
run_ctest "$@" || status=1
read_reports
if [ "${#real_reports[@]}" -gt 0 ] || [ "$ub_lines" -gt 0 ]; then exit 1; fi
if [ "$status" -ne 0 ]; then
  tracer_crash_explains_failures || exit 1
  # The crashes stay beside the reports folder for a look; the second run is judged alone.
  rm -rf "$reports-tracer-crash"
  mv "$reports" "$reports-tracer-crash"
  # The driver's threads (llvmpipe's workers, the shader cache's) are what the tracer races
  # with: the second run renders on the calling thread and keeps no cache. Not for the
  # whole pass: that makes the GL tests half again as slow or worse.
  status=0
  LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true run_ctest --no-tests=error -R "$rerun_regex" || status=1
  read_reports
  if [ "${#real_reports[@]}" -gt 0 ] || [ "$ub_lines" -gt 0 ] || [ "${#tracer_crashes[@]}" -gt 0 ]; then exit 1; fi
fi
exit "$status"
