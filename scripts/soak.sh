#!/usr/bin/env bash
# Soak: the real game on its own Xvfb for MINUTES of random keys and mouse moves in
# every mode (race, editor, restarts, debug switches, win screen, best-time reset),
# then Escape. Passes when the game ends with status 0, never prints
# "GL ERROR DETECTED!!!", and the resident memory it keeps stays within 5 % of the value
# after the warm-up (the median of the last three samples against that of the first three
# after it: a moment's peak is no leak). The memory curve (VmRSS every few seconds) goes to CSV.
#
# The first use of anything (a screen, a switch, a shader state the GL driver readies on
# first draw) costs memory once; on a slow or loaded machine those first uses come later
# by the clock. So the baseline follows the game, not the clock: a warm-up plays every
# kind of action once, and the baseline is the first sample at least 10 s after it ends
# and no earlier than one minute. Adding pieces and rings (keys 0-4) grows memory by
# design, about 2.5 MB a piece, so objects are added only in the opening and the warm-up;
# after them the editor still selects, moves, turns, scales, flies and saves.
#
# Usage: scripts/soak.sh [MINUTES (10)] [GAME (build/zorvel)] [DATA (PELK_Zorvel folder)] [CSV (soak-memory.csv)]
# SOAK_SEED=N repeats a run's key sequence.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-10}"
game="${2:-${ZORVEL_BUILD_DIR:-$root/build}/zorvel}"
data="${3:-$root/PELK_Zorvel}"
csv="${4:-$PWD/soak-memory.csv}"
seed="${SOAK_SEED:-$$}"
RANDOM=$seed

# shellcheck source=scripts/random-player.sh
source "$root/scripts/random-player.sh"
check_player_needs soak "$game" "$data"

work="$(mktemp -d /tmp/zorvel-soak.XXXXXX)"
xvfb_pid=""
game_pid=""
sampler_pid=""
cleanup() {
  [ -n "$sampler_pid" ] && kill "$sampler_pid" 2>/dev/null
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cp -R "$data" "$work/PELK_Zorvel"
touch "$work/copied"

# Xvfb picks a free display itself and writes its number once it takes clients.
start_private_xvfb "$work" soak

start_ms=$(now_ms)
(cd "$work" && DISPLAY="$display" exec "$game" >"$work/output.txt" 2>&1) &
game_pid=$!
window="$(DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Zorvel$' 2>/dev/null | head -n 1)"
[ -n "$window" ] || { echo "soak: the game opened no window"; cat "$work/output.txt"; exit 1; }
xdo windowfocus --sync "$window"

echo "seconds,vmrss_kb" >"$csv"
(
  while [ -r "/proc/$game_pid/status" ]; do
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null)
    [ -n "$rss" ] && echo "$(( ($(now_ms) - start_ms) / 1000 )),$rss" >>"$csv"
    sleep 3
  done
) &
sampler_pid=$!

# A key the game polls once per frame must be held through a frame; a race frame may
# take a second here, the screens far less, so holds vary.
hold() {  # seconds keys...
  local seconds="$1"; shift
  local reversed=()
  for key in "$@"; do reversed=("$key" "${reversed[@]}"); done
  xdo keydown "$@" sleep "$seconds" keyup "${reversed[@]}"
}

track="$work/PELK_Zorvel/Tracks/1.track"
# Whether the editor's Left Ctrl + S rewrites the track, i.e. the editor is on.
editor_saves() {
  touch "$work/before-save"
  sleep 0.05
  hold 1.5 Control_L s
  [ "$track" -nt "$work/before-save" ]
}

# The opening makes sure the editor and its additions are reached once: E toggles at
# most every 100 ms, so a shorter press never turns it off again; a press no frame saw
# is repeated.
sleep 2
editor="not reached"
for _ in $(seq 1 15); do
  hold 0.09 e
  if editor_saves; then editor="reached"; break; fi
done
lines_before=$(grep -c . "$track")
if [ "$editor" = "reached" ]; then
  for key in 0 1 2 3 4; do hold 0.09 "$key"; sleep 0.2; done
  editor_saves
fi
echo "soak: editor $editor; the opening added $(($(grep -c . "$track") - lines_before)) of 5 objects"

deadline_ms=$((start_ms + minutes * 60000))
warming=1  # additions only while warming up: none may land after the baseline
actions=0
adds=0
# The warm-up: every kind of action once, in order; then the random ones.
kinds=20
next_kind=0
while [ "$(now_ms)" -lt "$deadline_ms" ]; do
  if ! kill -0 "$game_pid" 2>/dev/null; then break; fi
  actions=$((actions + 1))
  if [ "$warming" = 1 ]; then
    kind=$next_kind
    next_kind=$((next_kind + 1))
  else
    kind=$((RANDOM % kinds))
  fi
  case $kind in
    0) hold "$(ms "$(between 100 1200)")" Return ;;                                   # race start
    1 | 2 | 3) hold "$(ms "$(between 300 3000)")" $(pick w a s d "w a" "w d" "s a") ;; # steering
    4 | 5) xdo mousemove "$(between 0 1679)" "$(between 0 1049)" ;;                     # camera
    6) hold "$(ms "$(between 60 900)")" e ;;                                           # editor on/off
    7)
      if [ "$warming" = 1 ]; then                                                      # add 0-4
        hold "$(ms "$(between 40 150)")" "$(pick 0 1 2 3 4)"
        adds=$((adds + 1))
      else
        hold "$(ms "$(between 60 400)")" "$(pick u i)"
      fi ;;
    8) hold "$(ms "$(between 60 400)")" "$(pick u i)" ;;                               # select
    9 | 10)                                                                            # shape
      keys=("$(pick t r z)" "$(pick KP_1 KP_2 KP_4 KP_5 KP_6 KP_7 KP_8 KP_9)")
      [ $((RANDOM % 3)) -eq 0 ] && keys+=(KP_0)
      hold "$(ms "$(between 200 2500)")" "${keys[@]}" ;;
    11) hold "$(ms "$(between 200 2000)")" "$(pick space Shift_L)" ;;                 # fly
    12) hold "$(ms "$(between 100 1500)")" Control_L s ;;                              # editor save
    13) hold "$(ms "$(between 100 1500)")" n ;;                                        # restart
    14 | 15) hold "$(ms "$(between 60 700)")" "$(pick F2 F3 F4 F5 F8 F9)" ;;          # debug switches
    16) hold "$(ms "$(between 60 800)")" b ;;                                          # win screen, saves
    17) hold "$(ms "$(between 60 400)")" c ;;                                          # best time reset
    *) xdo mousemove_relative -- "$(between -200 200)" "$(between -150 150)" ;;
  esac
  sleep "$(ms "$(between 0 400)")"
  if [ "$warming" = 1 ] && [ "$next_kind" -ge "$kinds" ]; then
    warming=0
    warm_s=$(( ($(now_ms) - start_ms) / 1000 ))
  fi
done
baseline_s=$(( ${warm_s:-$minutes * 60} + 10 ))
[ "$baseline_s" -lt 60 ] && baseline_s=60

status=""
if kill -0 "$game_pid" 2>/dev/null; then
  xdo keydown Escape
  for _ in $(seq 1 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  xdo keyup Escape
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "soak: Escape did not end the game"
    status="hung"
  fi
fi
if [ -z "$status" ]; then
  wait "$game_pid"
  status=$?
fi
game_pid=""
kill "$sampler_pid" 2>/dev/null
wait "$sampler_pid" 2>/dev/null
sampler_pid=""
ran_ms=$(($(now_ms) - start_ms))

failures=0
echo "soak: $(ms "$ran_ms") s, $actions actions ($adds additions in the warm-up, which ended at ${warm_s:-no} s), seed $seed, display $display"
# Evidence that the keys arrived: B and Left Ctrl + S rewrite the track file.
if [ "$track" -nt "$work/copied" ]; then
  echo "soak: the game saved the track ($(grep -c . "$track") lines now)"
else
  echo "soak: the track was never saved"
fi
if [ "$status" != "0" ]; then
  echo "soak: FAIL the game ended with status $status before or after Escape"
  failures=$((failures + 1))
fi
if [ "$editor" != "reached" ]; then
  echo "soak: FAIL the editor never saved: keys do not reach the game"
  failures=$((failures + 1))
fi
gl_errors=$(grep -c "GL ERROR DETECTED!!!" "$work/output.txt")
if [ "$gl_errors" -ne 0 ]; then
  echo "soak: FAIL $gl_errors lines \"GL ERROR DETECTED!!!\""
  failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then
  echo "soak: last output:"
  tail -c 2000 "$work/output.txt"
  echo
fi

# Memory: the first sample at or after baseline_s is the baseline.
summary=$(awk -F, -v limit=5 -v from="$baseline_s" '
  function median3(a, b, c) { return a < b ? (b < c ? b : (a < c ? c : a)) : (a < c ? a : (b < c ? c : b)) }
  NR == 1 { next }
  { t[++n] = $1; r[n] = $2 }
  END {
    if (n == 0) { print "FAIL no memory samples"; exit }
    for (i = 1; i <= n; ++i) if (t[i] >= from) { b = i; break }
    if (!b) { printf "FAIL no sample after the warm-up (%d samples, none at %d s or later)\n", n, from; exit }
    # What the game keeps, not what it holds for a moment (a save, a race on a worker, the
    # timing of the allocator on a busy machine): the median of three samples at the baseline
    # against the median of the last three. The whole range is reported, not judged.
    if (n - b < 5) { printf "FAIL too few samples after the warm-up (%d)\n", n - b + 1; exit }
    base = median3(r[b], r[b + 1], r[b + 2]); last = median3(r[n - 2], r[n - 1], r[n])
    lo = r[b]; hi = r[b]
    for (i = b; i <= n; ++i) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
    change = (last - base) * 100 / base
    worst = change < 0 ? -change : change
    printf "%s VmRSS at start %.1f MB, from %d s %.1f MB (baseline), at the end %.1f MB (%+.2f %%, limit %d %%); after the baseline %.1f to %.1f MB, %d samples\n", \
      (worst <= limit ? "ok" : "FAIL"), r[1] / 1024, t[b], base / 1024, last / 1024, change, limit, lo / 1024, hi / 1024, n
    printf "curve (MB, one value a minute):"
    m = 0
    for (i = 1; i <= n; ++i) if (t[i] >= m * 60) { printf " %d:%.1f", m, r[i] / 1024; m++ }
    printf " end:%.1f\n", r[n] / 1024
  }' "$csv")
echo "soak: memory $summary"
echo "soak: curve written to $csv"
case "$summary" in FAIL*) failures=$((failures + 1)) ;; esac

if [ "$failures" -ne 0 ]; then
  echo "soak: FAILED"
  exit 1
fi
echo "soak: passed"
