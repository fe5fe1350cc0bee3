# Shared by soak.sh and monkey.sh (sourced, not run): a private X server and the small
# helpers a random player sends keys and draws its numbers with.

# Exits with 2 and one line when the game, its data tree or the X tools are missing.
check_player_needs() {  # NAME GAME DATA
  [ -x "$2" ] || { echo "$1: no game program at $2" >&2; exit 2; }
  [ -d "$3/Shader" ] || { echo "$1: no data tree at $3" >&2; exit 2; }
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "$1: needs Xvfb and xdotool" >&2; exit 2; }
}

# Starts Xvfb on a display it picks itself; sets xvfb_pid and display. WORK holds the
# display file; NAME and NOTE go in front of and after a failure line.
start_private_xvfb() {  # WORK NAME [NOTE]
  local work="$1" name="$2" note="${3:-}"
  Xvfb -displayfd 9 -screen 0 1680x1050x24 -nolisten tcp -noreset 9>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 300); do
    grep -q . "$work/display" 2>/dev/null && break
    sleep 0.1
  done
  local number
  number="$(head -n 1 "$work/display" 2>/dev/null)"
  [ -n "$number" ] || { echo "$name: Xvfb reported no display${note:+ $note}" >&2; exit 1; }
  display=":$number"
}

xdo() { DISPLAY="$display" xdotool "$@" >/dev/null 2>&1; }
now_ms() { date +%s%3N; }
pick() { local items=("$@"); echo "${items[RANDOM % ${#items[@]}]}"; }
between() { echo "$(( $1 + RANDOM % ($2 - $1 + 1) ))"; }  # inclusive
ms() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
