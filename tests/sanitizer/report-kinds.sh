#!/usr/bin/env bash
# The sanitizer pass forgives LeakSanitizer's tracer crashing at exit and nothing else:
# scripts/sanitizer-reports.sh against report files and ctest logs as the pass sees them.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/sanitizer-reports.sh"
fixtures="$here/fixtures"
failures=0
check() {  # expected (yes/no), description, command...
  local expected="$1" what="$2"
  shift 2
  local got=no
  "$@" && got=yes
  if [ "$got" != "$expected" ]; then
    echo "FAILED: $what: expected $expected, got $got"
    failures=$((failures + 1))
  fi
}

check yes "tracer crash" report_is_tracer_crash "$fixtures/tracer-crash.report"
check yes "tracer crash, log_exe_name prefix" report_is_tracer_crash "$fixtures/tracer-crash-named.report"
check no "leak" report_is_tracer_crash "$fixtures/leak.report"
check no "heap-use-after-free" report_is_tracer_crash "$fixtures/heap-use-after-free.report"
check no "tracer crash and a leak in one file" report_is_tracer_crash "$fixtures/tracer-crash-then-leak.report"
check no "fatal error with no tracer crash" report_is_tracer_crash "$fixtures/fatal-error-without-tracer.report"
empty="$(mktemp)"
check no "empty report" report_is_tracer_crash "$empty"
rm -f "$empty"

log="$fixtures/LastTest.log"
runner_passed="ShippedSkyOnGl.DriverSamplesTheCubeAsTheSeamCheckDoes"
child_status="EndToEnd/GameWindow.OpensPresentsFramesAndExitsZeroOnEscape/FullScreen"
also_wrong="EndToEnd/GameWindow.OpensPresentsFramesAndExitsZeroOnEscape/WindowedSized"
output="$(test_output "$log" "$runner_passed")"
check yes "a test's output is found" grep -q '^\[  PASSED  \] 1 test\.$' <<<"$output"
check no "and no other test's" grep -q 'FullScreen' <<<"$output"
check yes "every case passed, the runner died at exit" failure_is_tracer_shaped "$output" 85
check yes "a child ended with the sanitizer's status" failure_is_tracer_shaped "$(test_output "$log" "$child_status")" 85
check no "a child ended with another status" failure_is_tracer_shaped "$(test_output "$log" "$child_status")" 86
check no "another check failed too" failure_is_tracer_shaped "$(test_output "$log" "$also_wrong")" 85
check no "a test not in the log" failure_is_tracer_shaped "$(test_output "$log" "NoSuch.Test")" 85

[ "$failures" -eq 0 ] && echo "all report kinds classified as expected"
exit $((failures > 0))
