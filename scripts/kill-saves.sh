#!/usr/bin/env bash
# Kills the real game hundreds of times while it saves the track file (on the win
# screen and with the editor's Left Ctrl + S), half of the kills aimed into a save,
# and checks after each one that the file loads to what the game had. Each case runs
# on its own Xvfb, so this may run beside other tests.
# Usage: scripts/kill-saves.sh [KILLS (default 200)] [BUILD_DIR (default build, or $ZORVEL_BUILD_DIR)]
# The build must hold zorvel and zorvel_tests (scripts/build.sh makes both).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-200}"
build="${2:-${ZORVEL_BUILD_DIR:-$root/build}}"
runner="$build/tests/zorvel_tests"
if [ ! -x "$runner" ] || [ ! -x "$build/zorvel" ]; then
  echo "kill-saves: build zorvel and zorvel_tests in $build first (scripts/build.sh)" >&2
  exit 2
fi
# Half for each way of saving.
per_case=$(((kills + 1) / 2))
log="$(mktemp /tmp/zorvel-kill-saves.XXXXXX)"
trap 'rm -f "$log"' EXIT

echo "kill-saves: $per_case kills on the win screen and $per_case in the editor"
(cd "$build/stage" && ZORVEL_KILLS="$per_case" "$runner" --gtest_filter='EndToEnd/KillSafeSave.*' 2>&1) | tee "$log" |
  grep -E '^\[kill-safe\]|^kill [0-9]+:|FAILED|Failure' || true
status=${PIPESTATUS[0]}

# "[kill-safe] NAME: K kills, B bad files, T left a temporary file (seed S)"
total=$(awk '/^\[kill-safe\]/ { k += $3 } END { print k + 0 }' "$log")
bad=$(awk '/^\[kill-safe\]/ { b += $5 } END { print b + 0 }' "$log")
temp=$(awk '/^\[kill-safe\]/ { t += $8 } END { print t + 0 }' "$log")
cases=$(grep -c '^\[kill-safe\]' "$log")
echo "kill-saves: $total kills, $bad failures ($temp kills landed inside a save and left its temporary file)"
if [ "$status" -ne 0 ] || [ "$bad" -ne 0 ] || [ "$cases" -ne 2 ]; then
  echo "kill-saves: FAILED (runner status $status, $cases of 2 cases reported)"
  exit 1
fi
echo "kill-saves: passed"
