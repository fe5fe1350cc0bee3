#!/usr/bin/env bash
# Frame rate of our race against Neverball's first easy level, side by side: both at
# 1680 x 1050 on one private Xvfb, both on Mesa's llvmpipe, both counted by Mesa's own
# HUD (GALLIUM_HUD=fps dumped to a file, drawing switched off), runs alternating so a
# change in the machine's load hits both. A benchmark for developers, not a test.
#
#   scripts/compare-fps.sh [--runs N] [--seconds S] [--warmup S] [--period S]
#                          [--display N] [--shots DIR] [--neverball-keys "KEYS"]
#                          [--graphics default|fastest]
#
# Installs Neverball (Debian package) when it is missing; builds zorvel (Release) in
# $ZORVEL_BUILD_DIR or build/. Neverball reads a neverballrc from a temporary HOME, so
# the user's own ~/.neverball is never read or written.
set -euo pipefail

usage() {
  cat <<'EOF'
Usage: scripts/compare-fps.sh [options]
  --runs N            runs per program, alternating (default 3)
  --seconds S         seconds measured per run once the playing scene is up (default 20)
  --warmup S          first seconds of each run left out of the figures (default 5)
  --period S          Mesa HUD sampling period in seconds (default 1)
  --display N         X display number for the private Xvfb (default: first free from :100)
  --shots DIR         keep a screenshot of every run there (to check what was measured)
  --neverball-keys K  xdotool key names sent to Neverball once its window is up, e.g.
                      "Return" ("click" clicks the left button); none by default
  --graphics G        our graphics settings: default (the full look) or fastest (bloom
                      and shadows off, no frame-rate cap), written to the staged options
Prints each run's median fps, the median over runs per program and the ratio ours /
Neverball's. Exits non-zero when a program fails to start or gives no fps samples.
EOF
}

die() { echo "compare-fps: $*" >&2; exit 1; }

runs=3
seconds=20
warmup=5
period=1
display=""
shots=""
neverball_keys=""
graphics=default
while [ $# -gt 0 ]; do
  case "$1" in
    --runs|--seconds|--warmup|--period|--display|--shots|--neverball-keys|--graphics)
      [ $# -ge 2 ] || die "$1 needs a value"
      case "$1" in
        --runs) runs="$2" ;;
        --seconds) seconds="$2" ;;
        --warmup) warmup="$2" ;;
        --period) period="$2" ;;
        --display) display="$2" ;;
        --shots) shots="$2" ;;
        --neverball-keys) neverball_keys="$2" ;;
        --graphics) graphics="$2" ;;
      esac
      shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; die "unknown argument: $1" ;;
  esac
done

is_count() { [[ "$1" =~ ^[0-9]+$ ]] && [ "$1" -ge 1 ]; }
is_count "$runs" || die "--runs must be a whole number of at least 1, not '$runs'"
is_count "$seconds" || die "--seconds must be a whole number of at least 1, not '$seconds'"
[[ "$warmup" =~ ^[0-9]+$ ]] || die "--warmup must be a whole number of seconds, not '$warmup'"
[ "$warmup" -lt "$seconds" ] || die "--warmup ($warmup) must be shorter than --seconds ($seconds)"
if ! [[ "$period" =~ ^[0-9]*\.?[0-9]+$ ]] || ! awk -v p="$period" 'BEGIN { exit !(p > 0) }'; then
  die "--period must be a positive number of seconds, not '$period'"
fi
[ -z "$display" ] || [[ "$display" =~ ^[0-9]+$ ]] || die "--display must be a number, not '$display'"

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVEL_BUILD_DIR:-$root/build}"
# Debian installs games into /usr/games, which root's PATH leaves out.
export PATH="$PATH:/usr/games"

work=""
xvfb_pid=""
program_pid=""
# Our programs are started with setsid, so each leads a process group of its own: the
# group's id is the PID we started, and killing it reaches only that program's children.
stop_program() {
  [ -n "$program_pid" ] || return 0
  kill -TERM -- "-$program_pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "-$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
}
cleanup() {
  stop_program
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [ -n "$work" ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- What the measurement needs ---------------------------------------------------------
bash "$root/scripts/setup.sh"   # the build's packages, Xvfb, xdotool, xdpyinfo
apt_missing=()
command -v neverball >/dev/null || apt_missing+=(neverball)
if ! command -v import >/dev/null || ! command -v compare >/dev/null; then apt_missing+=(imagemagick); fi
if [ ${#apt_missing[@]} -gt 0 ]; then
  echo "Installing: ${apt_missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq || die "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${apt_missing[@]}" >/dev/null ||
    die "could not install ${apt_missing[*]}"
fi
command -v neverball >/dev/null || die "neverball is not on PATH after installing it"

work="$(mktemp -d "${TMPDIR:-/tmp}/zorvel-compare-fps.XXXXXX")"

# --- Our game: Release build of the windowed program, data tree staged ------------------
if grep -qs '^ZORVEL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  die "$build is a sanitizer build; set ZORVEL_BUILD_DIR to a plain Release build directory"
fi
echo "Building zorvel (Release) in $build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
       cmake --build "$build" -j "$(nproc)" --target zorvel; } >"$work/build.log" 2>&1; then
  tail -n 30 "$work/build.log" >&2
  die "building zorvel failed (see above)"
fi
bash "$root/scripts/stage.sh" "$work/stage"
case "$graphics" in
  default) ;;
  fastest)
    printf 'zorvel-options 1\nbloom = off\nshadows = off\nframe rate = unlimited\n' >"$work/stage/PELK_Zorvel/options" ;;
  *) die "--graphics must be default or fastest, not '$graphics'" ;;
esac
echo "zorvel graphics: $graphics"

# --- Neverball: window size from a neverballrc in a HOME of its own ---------------------
mkdir -p "$work/home/.neverball"
printf 'fullscreen 0\nwidth 1680\nheight 1050\n' >"$work/home/.neverball/neverballrc"

# --- One private X server -------------------------------------------------------------
start_xvfb() {
  local n=$1
  if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then return 1; fi
  Xvfb ":$n" -screen 0 1680x1050x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""; return 1; fi
    if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then export DISPLAY=":$n"; return 0; fi
    sleep 0.1
  done
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  return 1
}
if [ -n "$display" ]; then
  start_xvfb "$display" || die "could not start Xvfb on :$display (in use?)"
else
  for n in $(seq 100 199); do start_xvfb "$n" && break; done
  [ -n "$xvfb_pid" ] || die "no free X display between :100 and :199 for Xvfb"
fi
if [ -n "$shots" ]; then mkdir -p "$shots" || die "cannot create $shots"; fi

# --- One run --------------------------------------------------------------------------
# Fails the script unless the program is still running.
require_alive() {
  local name=$1 log=$2
  if ! kill -0 "$program_pid" 2>/dev/null; then
    local status=0
    wait "$program_pid" 2>/dev/null || status=$?
    program_pid=""
    echo "--- $name output:" >&2
    tail -n 20 "$log" >&2
    die "$name exited with status $status"
  fi
}

lines_in() { if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f\n", m }'; }

# run_one NAME INDEX: starts the program, brings it to its playing scene, samples, stops it.
# Leaves the run's median fps in run_result (no subshell: the exit trap must see the PID).
run_result=""
run_one() {
  local name=$1 index=$2
  local hud="$work/hud-$name-$index" log="$work/$name-$index.log"
  mkdir -p "$hud"
  local -a mesa=(DISPLAY="$DISPLAY" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe vblank_mode=0
                 GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD="$period"
                 GALLIUM_HUD_DUMP_DIR="$hud")
  case "$name" in
    zorvel)
      env -C "$work/stage" "${mesa[@]}" setsid "$build/zorvel" >"$log" 2>&1 &
      ;;
    neverball)
      env -C "$work/home" HOME="$work/home" "${mesa[@]}" setsid neverball -l map-easy/easy.sol >"$log" 2>&1 &
      ;;
  esac
  program_pid=$!

  local window="" _
  for _ in $(seq 1 120); do
    require_alive "$name" "$log"
    window="$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1 || true)"
    # A window without _NET_WM_PID (or one opened by a child) is found by its class.
    [ -n "$window" ] || window="$(xdotool search --onlyvisible --classname "^$name\$" 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || die "$name opened no window within 60 s"
  local size
  size="$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')"
  [ "$size" = "1680x1050" ] || die "$name's window is ${size:-of unknown size}, not 1680x1050"

  # Keys go to the window under the pointer (there is no window manager).
  xdotool mousemove --window "$window" 840 525
  case "$name" in
    zorvel)
      # Enter leaves the start screen for the race; its first frame looks nothing like it.
      sleep 1
      import -window root "$work/start.png"
      xdotool key Return
      local changed=0
      for _ in $(seq 1 30); do
        sleep 0.5
        require_alive "$name" "$log"
        import -window root "$work/now.png"
        local rmse
        rmse="$(compare -metric RMSE "$work/start.png" "$work/now.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p' || true)"
        if awk -v d="${rmse:-0}" 'BEGIN { exit !(d > 0.1) }'; then changed=1; break; fi
      done
      [ "$changed" = 1 ] || die "zorvel still shows its start screen 15 s after Enter"
      ;;
    neverball)
      local key
      for key in $neverball_keys; do
        if [ "$key" = click ]; then xdotool click 1; else xdotool key "$key"; fi
        sleep 0.5
      done
      ;;
  esac

  sleep "$warmup"
  require_alive "$name" "$log"
  local first
  first="$(lines_in "$hud/fps")"
  sleep "$(( seconds - warmup ))"
  require_alive "$name" "$log"
  local last
  last="$(lines_in "$hud/fps")"
  # After the count: a screenshot takes the CPU away from the program for a while.
  if [ -n "$shots" ]; then import -window root "$shots/$name-$index.png"; fi
  stop_program

  local samples
  samples="$(sed -n "$((first + 1)),${last}p" "$hud/fps" 2>/dev/null || true)"
  [ -n "$samples" ] || die "$name gave no fps samples (Mesa's HUD wrote nothing to $hud/fps)"
  local result count
  result="$(median <<<"$samples")"
  count="$(wc -l <<<"$samples")"
  echo "$name run $index: median $result fps ($count samples)"
  run_result="$result"
}

echo "$runs runs each, ${seconds} s per run (first ${warmup} s left out), llvmpipe at 1680x1050 on $DISPLAY;" \
  "load average $(cut -d ' ' -f 1-3 /proc/loadavg)"
zorvel_runs=()
neverball_runs=()
for i in $(seq 1 "$runs"); do
  run_one zorvel "$i"
  zorvel_runs+=("$run_result")
  run_one neverball "$i"
  neverball_runs+=("$run_result")
done

zorvel_median="$(printf '%s\n' "${zorvel_runs[@]}" | median)"
neverball_median="$(printf '%s\n' "${neverball_runs[@]}" | median)"
echo "zorvel median $zorvel_median fps (runs: ${zorvel_runs[*]})"
echo "neverball median $neverball_median fps (runs: ${neverball_runs[*]})"
awk -v z="$zorvel_median" -v n="$neverball_median" 'BEGIN { if (n > 0) printf "ratio %.2f\n", z / n; else print "ratio n/a (neverball at 0 fps)" }'
