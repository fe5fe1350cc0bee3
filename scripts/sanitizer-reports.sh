# Sourced by scripts/test.sh (and its own test, tests/sanitizer/report-kinds.sh): reads
# what the sanitizer pass left behind.
#
# At exit LeakSanitizer stops every thread of the process from a tracer thread of its
# own. When a thread it is stopping ends or starts meanwhile (the GL driver's worker
# threads on a busy machine), the tracer itself can crash: the process then dies with
# "Tracer caught signal 11 ..." and "LeakSanitizer has encountered a fatal error"
# although nothing was found. Such a report says nothing about our code; any other
# report does.

# True when the report file holds that tracer crash and nothing else: every line is one
# of its lines, and both of its key lines are there. Anything unknown counts as real.
report_is_tracer_crash() {
  local file="$1"
  grep -Eq '^Tracer caught signal [0-9]+: ' "$file" || return 1
  grep -Eq '^==([^=[:space:]]+==)?[0-9]+==LeakSanitizer has encountered a fatal error\.$' "$file" || return 1
  ! grep -Evq '^(Tracer caught signal [0-9]+: addr=0x[0-9a-f]+ pc=0x[0-9a-f]+ sp=0x[0-9a-f]+|==([^=[:space:]]+==)?[0-9]+==LeakSanitizer has encountered a fatal error\.|==([^=[:space:]]+==)?[0-9]+==HINT: .*|[[:space:]]*)$' "$file"
}

# The output ctest logged for one test (between its "Test: NAME" and its end line).
test_output() {
  local log="$1" name="$2"
  awk -v name="$name" '
    $0 ~ /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); inside = ($0 == name); next }
    inside && index($0, "\"" name "\" end time: ") == 1 { inside = 0 }
    inside { print }
  ' "$log"
}

# True when a failed test's output is what a tracer crash at exit leaves, and no other
# failure: either every case in the runner passed (the runner itself died at exit), or
# the only failed checks are a program it started ending with the sanitizer's status.
failure_is_tracer_shaped() {
  local output="$1" sanitizer_status="$2"
  if grep -q '^\[  PASSED  \] ' <<<"$output" && ! grep -q '^\[  FAILED  \] ' <<<"$output"; then
    return 0
  fi
  grep -q "^ *Which is: $sanitizer_status\$" <<<"$output" || return 1
  # Every failed check names that status.
  local checks with_status
  checks=$(grep -c '^.*: Failure$' <<<"$output" || true)
  with_status=$(grep -c "^ *Which is: $sanitizer_status\$" <<<"$output" || true)
  [ "$checks" -gt 0 ] && [ "$checks" -le "$with_status" ]
}

# A ctest -R pattern for exactly these test names, every character taken literally: a
# parametrised test's name holds spaces, '#', '(', ')' and '='. Reruns go by name, as
# ctest's --rerun-failed goes by the numbers of a list another run numbers differently.
exact_names_regex() {
  local escaped=() name
  for name in "$@"; do escaped+=("$(printf '%s' "$name" | sed 's/[^A-Za-z0-9_]/\\&/g')"); done
  printf '^(%s)$' "$(IFS='|'; echo "${escaped[*]}")"
}
