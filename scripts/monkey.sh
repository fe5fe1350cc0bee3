#!/usr/bin/env bash
# Monkey: a seeded random player drives the real game on an Xvfb of its own for SECONDS:
# keys from the game's whole key table (taps and holds, chords with Left Ctrl), mouse
# moves and clicks, the start screen (courses, the course of the day, L, H), races, the
# pause, the editor (adding, shaping, undo, saves, K, X, Left Ctrl + N), the win screen
# (B), and the options screen over the start screen and a paused race (every line, the
# window sizes and full screen, rebinding waits answered by random keys). It ends with
# Escape. Passes when the game exits 0 and never prints "GL ERROR DETECTED!!!", and when
# a second start in the same folder reads every file the first one wrote (tracks, ghosts,
# records, player.list, the options, the course of the day) without a refusal line and
# exits 0 on Escape. A failing run prints its seed: MONKEY_SEED=N repeats its keys.
#
# Waits are for what the game does, never for how fast the machine is: a key is held
# longer than a slow frame, Escape is repeated until the game ends (a press may close the
# options screen or cancel a rebinding wait first), and only the exit is waited for.
#
# Usage: scripts/monkey.sh [SECONDS (120)] [GAME (build/zorvel)] [DATA (PELK_Zorvel folder)]
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-120}"
game="$(realpath -- "${2:-${ZORVEL_BUILD_DIR:-$root/build}/zorvel}")"
data="${3:-$root/PELK_Zorvel}"
seed="${MONKEY_SEED:-$(( $$ ^ $(date +%s) ))}"
seed=$((seed % 32768))
RANDOM=$seed

# shellcheck source=scripts/random-player.sh
source "$root/scripts/random-player.sh"
check_player_needs monkey "$game" "$data"

work="$(mktemp -d /tmp/zorvel-monkey.XXXXXX)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [ -n "${MONKEY_KEEP:-}" ] && { echo "monkey: kept $work"; return; }
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cp -R "$data" "$work/PELK_Zorvel"
rm -f "$work/PELK_Zorvel/options"
touch "$work/copied"

# Xvfb picks a free display itself and writes its number once it takes clients.
start_private_xvfb "$work" monkey "(seed $seed)"
# A key the game polls once per frame is held through a slow frame.
hold() {  # milliseconds keys...
  local seconds; seconds="$(ms "$1")"; shift
  local reversed=()
  for key in "$@"; do reversed=("$key" "${reversed[@]}"); done
  xdo keydown "$@" sleep "$seconds" keyup "${reversed[@]}"
}
tap() { hold "$(between 120 300)" "$@"; }

window=""
start_game() {  # output file
  (cd "$work" && DISPLAY="$display" exec "$game" >"$1" 2>&1) &
  game_pid=$!
  window="$(DISPLAY="$display" timeout 60 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Zorvel$' 2>/dev/null | head -n 1)"
  [ -n "$window" ] || { echo "monkey: the game opened no window (seed $seed)"; cat "$1"; exit 1; }
  xdo windowfocus --sync "$window"
}

# Escape until the game ends: the first press may only close the options screen, cancel a
# rebinding wait or warn of unsaved edits; a press held over a second always quits.
# A press that only closed a screen leaves the game running: the next comes 20 s later.
# quit_status: the game's status, or "hung" when 20 s after the sixth press it still runs.
quit_game() {
  local status="hung"
  for _ in 1 2 3 4 5 6; do
    kill -0 "$game_pid" 2>/dev/null || break
    xdo windowfocus "$window"
    hold 2500 Escape
    for _ in $(seq 1 200); do
      kill -0 "$game_pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    status=$?
  fi
  game_pid=""
  quit_status="$status"
}

# Every key of the game's table; the race keys are also what a rebinding wait may get.
race_keys=(w a s d Return n p BackSpace g m v f e b c o l h Left Right Up Down)
editor_keys=(w a s d space Shift_L 0 1 2 3 4 u i j g x Delete Left Right Up Down Prior Next Home End)
shape_keys=(KP_4 KP_6 KP_8 KP_5 KP_9 KP_7 KP_1 KP_2 Left Right Up Down Prior Next Home End)
debug_keys=(F2 F3 F4 F5 F8 F9)
any_keys=("${race_keys[@]}" "${editor_keys[@]}" "${debug_keys[@]}" k t r z q y 5 9 Tab comma KP_0 Alt_L)

declare -A visits=()
seen() { visits[$1]=$(( ${visits[$1]:-0} + 1 )); }
actions=0

# The options screen, opened by O (over the start screen or a paused race): every line,
# the window size and full screen, and rebinding waits answered by a random key (taken
# keys are refused and said). O closes it; Escape is kept for the end.
options_visit() {
  tap o
  seen options
  local steps; steps=$(between 4 14)
  for _ in $(seq 1 "$steps"); do
    actions=$((actions + 1))
    case $((RANDOM % 6)) in
      0 | 1) tap "$(pick Up Down)" ;;
      2 | 3) tap "$(pick Left Right)" ;;                          # volumes, camera, window size, full screen...
      4) for _ in $(seq 1 "$(between 6 12)"); do tap Down; done   # down to the window and key lines
         tap "$(pick Left Right)"; seen window-size ;;
      5) tap Return; sleep 0.3; tap "$(pick "${any_keys[@]}")"; seen rebinding ;;
    esac
    sleep "$(ms "$(between 50 300)")"
  done
  xdo windowfocus "$window"
  tap o
  sleep 0.5
  # A rebinding wait may have taken that O as its answer (refused): once more closes it.
  [ $((RANDOM % 2)) -eq 0 ] && { tap o; sleep 0.3; tap o; }
}

start_ms=$(now_ms)
start_game "$work/output.txt"
sleep 3

# The start screen first: the set of courses, the course of the day, the lists, the options.
seen start
for _ in $(seq 1 "$(between 6 16)"); do
  actions=$((actions + 1))
  case $((RANDOM % 6)) in
    0 | 1) tap "$(pick Left Right)"; seen course-choice ;;
    2) tap l; seen course-list; sleep 0.3; tap l ;;
    3) tap h; seen key-list; sleep 0.3; tap h ;;
    4) options_visit ;;
    5) tap Left; seen day-course ;;  # the last course, after the first
  esac
  sleep "$(ms "$(between 100 500)")"
done
tap Return
seen race

deadline_ms=$((start_ms + seconds * 1000))
while [ "$(now_ms)" -lt "$deadline_ms" ]; do
  kill -0 "$game_pid" 2>/dev/null || break
  actions=$((actions + 1))
  [ $((actions % 25)) -eq 0 ] && xdo windowfocus "$window"
  case $((RANDOM % 24)) in
    0) hold "$(between 100 1200)" Return; seen race ;;
    1 | 2 | 3) hold "$(between 300 3000)" $(pick w a s d "w a" "w d" "s a") ;;
    4) xdo mousemove "$(between 0 1679)" "$(between 0 1049)" ;;
    5) xdo mousemove_relative -- "$(between -200 200)" "$(between -150 150)" ;;
    6) tap e; seen editor ;;
    7) hold "$(between 40 150)" "$(pick 0 1 2 3 4 j)"; seen editor-add ;;
    8) hold "$(between 60 600)" "$(pick u i)" ;;
    9) hold "$(between 200 2000)" "$(pick t r z)" "$(pick "${shape_keys[@]}")" $( [ $((RANDOM % 3)) -eq 0 ] && echo KP_0) ;;
    10) hold "$(between 200 1500)" "$(pick space Shift_L Up Down Left Right Prior Next)" ;;
    11) tap Control_L "$(pick s z y s)"; seen editor-save ;;
    12) tap "$(pick Delete g x)" ;;
    13) [ $((RANDOM % 4)) -eq 0 ] && { tap "$(pick k Control_L+n)"; seen generate-or-save-new; } ;;
    14) xdo click 1 ;;
    15) hold "$(between 60 700)" "$(pick "${debug_keys[@]}")" ;;
    16) tap b; seen win-screen ;;
    17) tap "$(pick c n BackSpace v g f m)" ;;
    18) tap p; seen pause; sleep 0.3; [ $((RANDOM % 2)) -eq 0 ] && { options_visit; seen options-over-pause; }; tap p ;;
    19) tap "$(pick "${any_keys[@]}")" ;;
    *) hold "$(between 100 800)" "$(pick "${race_keys[@]}")" ;;
  esac
  sleep "$(ms "$(between 0 300)")"
done

quit_game
status="$quit_status"
ran_ms=$(($(now_ms) - start_ms))
covered=""
for screen in "${!visits[@]}"; do covered+=" $screen:${visits[$screen]}"; done
echo "monkey: seed $seed, $(ms "$ran_ms") s, $actions actions, display $display"
echo "monkey: screens and moves (times):$covered"

failures=0
say_fail() { echo "monkey: FAIL $* (seed $seed)"; failures=$((failures + 1)); }
[ "$status" = 0 ] || say_fail "the game ended with status $status"
gl_errors=$(grep -c "GL ERROR DETECTED!!!" "$work/output.txt")
[ "$gl_errors" -eq 0 ] || say_fail "$gl_errors lines \"GL ERROR DETECTED!!!\""
written="$(cd "$work" && find PELK_Zorvel -newer copied -type f ! -name '.*' | LC_ALL=C sort | tr '\n' ' ')"
echo "monkey: files written: ${written:-none}"

# Every file written reads again: a second start says no refusal and quits on Escape.
if [ "$status" = 0 ]; then
  start_game "$work/restart.txt"
  sleep 3
  quit_game
  restart="$quit_status"
  [ "$restart" = 0 ] || say_fail "the restart ended with status $restart"
  # A ghost of a course edited since is dropped by design, not refused as broken.
  refusals="$(grep -E "could not be read|not used:|were not read|not read \(|skipped|broken line|Impossible to open|not saved over|unreadable" \
    "$work/restart.txt" | grep -v "recorded on another course")"
  [ -z "$refusals" ] || say_fail "the restart refused what the game wrote: $refusals"
  grep -q "GL ERROR DETECTED!!!" "$work/restart.txt" && say_fail "the restart printed a GL error"
fi

if [ "$failures" -ne 0 ]; then
  echo "monkey: last output:"
  tail -c 3000 "$work/output.txt"
  echo
  echo "monkey: FAILED, seed $seed (MONKEY_SEED=$seed repeats it)"
  exit 1
fi
echo "monkey: passed"
