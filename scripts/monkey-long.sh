#!/usr/bin/env bash
# The monkey's long run: MINUTES (60) of random play split over RUNS (6) seeds, one fresh
# game folder and Xvfb each (scripts/monkey.sh). Prints each run's verdict line and the
# seeds that failed; exits 1 when any did. SEEDS="3 17 ..." picks the seeds.
# Usage: scripts/monkey-long.sh [MINUTES] [RUNS] [GAME] [DATA]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-60}"
runs="${2:-6}"
game="${3:-${ZORVEL_BUILD_DIR:-$root/build}/zorvel}"
data="${4:-$root/PELK_Zorvel}"
read -r -a seeds <<<"${SEEDS:-}"
while [ "${#seeds[@]}" -lt "$runs" ]; do seeds+=("$(( (RANDOM * 7 + ${#seeds[@]}) % 32768 ))"); done

each=$(( minutes * 60 / runs ))
failed=()
for seed in "${seeds[@]:0:$runs}"; do
  log="$(mktemp /tmp/zorvel-monkey-run.XXXXXX)"
  MONKEY_SEED="$seed" bash "$root/scripts/monkey.sh" "$each" "$game" "$data" >"$log" 2>&1
  status=$?
  grep -E "^monkey: (seed|screens|files|FAIL|passed)" "$log"
  if [ "$status" -ne 0 ]; then
    failed+=("$seed")
    tail -n 40 "$log"
  fi
  rm -f "$log"
done
if [ "${#failed[@]}" -ne 0 ]; then
  echo "monkey-long: FAILED seeds: ${failed[*]}"
  exit 1
fi
echo "monkey-long: $runs runs of $each s passed (seeds ${seeds[*]:0:$runs})"
