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

# The rerun picks the failed tests by name, and exactly them, from ctest's own list.
project="$(mktemp -d)"
cat >"$project/CTestTestfile.cmake" <<'TESTS'
add_test([=[Suite.First]=] true)
add_test([=[Suite.FirstAndMore]=] true)
add_test([=[SuiteXFirst]=] true)
add_test([=[EndToEnd/Window.Opens/Full  # GetParam() = Full]=] true)
add_test([=[EndToEnd/Window.Opens/FullScreen  # GetParam() = FullScreen]=] true)
TESTS
selected() { (cd "$project" && ctest -N -R "$(exact_names_regex "$@")" | sed -n 's/^ *Test *#[0-9]*: //p'); }
check yes "a plain name alone" test "$(selected 'Suite.First')" = "Suite.First"
check yes "a parametrised name alone" test "$(selected 'EndToEnd/Window.Opens/Full  # GetParam() = Full')" = \
  "EndToEnd/Window.Opens/Full  # GetParam() = Full"
check yes "two names, both and only them" test "$(selected 'Suite.First' 'EndToEnd/Window.Opens/Full  # GetParam() = Full' | wc -l)" = 2
rm -rf "$project"

[ "$failures" -eq 0 ] && echo "all report kinds classified as expected"
exit $((failures > 0))
