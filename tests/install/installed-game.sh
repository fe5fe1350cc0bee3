#!/usr/bin/env bash
# The game as cmake --install lays it out, checked from outside like a player would
# meet it. Every prefix and home here holds a space, so unquoted paths break.
#
#   installed-game.sh layout BUILD_DIR SOURCE_DIR
#     what is installed where, nothing else (no tests, no tools), the data tree as
#     committed and read-only, and a desktop entry that desktop-file-validate accepts
#     and that starts the installed launcher; bin/zorvel-coursegen, started in another
#     folder, writes a relative --out and --replay there and nothing into the prefix, and
#     bin/zorvel-replay started there verifies that replay on that course.
#   installed-game.sh launcher BUILD_DIR SOURCE_DIR
#     the launcher alone, with stand-ins for the programs: it picks the program by its
#     name (also through a symlink), passes arguments on untouched, runs it in the
#     player's folder, ignores a relative XDG_DATA_HOME, restores a shipped file the
#     player lost without touching the player's track, removes a killed refresh's
#     leftover folder (and nothing else), and fails without a home.
#   installed-game.sh home-prefix BUILD_DIR SOURCE_DIR
#     installed with the README's prefix ~/.local: the launcher writes nothing into the
#     installed share/zorvel, and the player's track and ghost survive the next install.
#   installed-game.sh play BUILD_DIR SOURCE_DIR
#     the launcher on a read-only prefix with a fresh HOME, on an Xvfb of its own:
#     Enter, B (the win screen saves the track) and Escape end with status 0, the
#     player's files land in ~/.local/share/zorvel/player and the prefix stays unchanged.
#     Then a "new version" (changed picture, track and ghost, one new file in the
#     prefix): the next run refreshes what we ship and keeps the player's track and
#     ghost. Last, XDG_DATA_HOME moves the player's files, and arguments reach the game.
set -uo pipefail
mode="${1:?mode: layout or play}"
build="${2:?build directory}"
source="${3:?source directory}"

work="$(mktemp -d /tmp/zorvel-installed.XXXXXX)"
prefix="$work/pre fix"
# The desktop entry must also quote what its Exec syntax reserves.
[ "$mode" = layout ] && prefix="$work/pre fix \$x 100%"
xvfb_pid=""
game_pid=""
failures=0
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
must() {  # stops at once: what follows depends on it
  echo "FAIL: $*"
  exit 1
}
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "installed-game $mode: $failures failures"
    exit 1
  fi
  echo "installed-game $mode: passed"
  exit 0
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  must "cmake --install failed"
}

checksums() {  # every path with its mode, and every file's content
  (cd "$1" && find . -printf '%M %p\n' | sort && find . -type f -exec sha256sum {} + | sort -k 2)
}

if [ "$mode" = layout ]; then
  expected="$work/expected" actual="$work/actual"
  {
    printf '%s\n' ./bin/zorvel ./bin/zorvel-fullscreen ./libexec/zorvel/zorvel ./libexec/zorvel/zorvel-fullscreen \
      ./bin/zorvel-coursegen ./libexec/zorvel/zorvel-coursegen ./bin/zorvel-replay ./libexec/zorvel/zorvel-replay \
      ./share/applications/zorvel.desktop ./share/icons/hicolor/256x256/apps/zorvel.png \
      ./share/icons/hicolor/48x48/apps/zorvel.png ./share/icons/hicolor/64x64/apps/zorvel.png \
      ./share/icons/hicolor/128x128/apps/zorvel.png ./share/metainfo/org.example.zorvel.metainfo.xml \
      ./share/man/man6/zorvel.6.gz ./share/man/man6/zorvel-coursegen.6.gz ./share/man/man6/zorvel-replay.6.gz \
      ./share/doc/zorvel/copyright ./share/doc/zorvel/changelog.gz
    (cd "$source" && find PELK_Zorvel -type f -printf './share/zorvel/%p\n')
  } | sort >"$expected"
  (cd "$prefix" && find . -type f) | sort >"$actual"
  diff -u "$expected" "$actual" >"$work/layout.diff" || {
    cat "$work/layout.diff"
    fail "the prefix holds other files than the programs, launchers, data tree, desktop entry, icons, AppStream file, manuals and documents"
  }
  for f in bin/zorvel bin/zorvel-fullscreen libexec/zorvel/zorvel libexec/zorvel/zorvel-fullscreen \
    bin/zorvel-coursegen libexec/zorvel/zorvel-coursegen bin/zorvel-replay libexec/zorvel/zorvel-replay; do
    [ -x "$prefix/$f" ] || fail "$f is not executable"
  done
  head -n 1 "$prefix/bin/zorvel" | grep -q '^#!' || fail "bin/zorvel is not a script"
  cmp -s "$prefix/libexec/zorvel/zorvel" "$build/zorvel" || fail "libexec/zorvel/zorvel is not the built program"
  cmp -s "$prefix/libexec/zorvel/zorvel-coursegen" "$build/coursegen/zorvel-coursegen" ||
    fail "libexec/zorvel/zorvel-coursegen is not the built generator"
  diff -r "$source/PELK_Zorvel" "$prefix/share/zorvel/PELK_Zorvel" >/dev/null || fail "the installed data tree differs"
  writable="$(find "$prefix/share/zorvel" -type f -perm /222 | head -n 3)"
  [ -z "$writable" ] || fail "installed data files are writable: $writable"
  cmp -s "$source/packaging/zorvel.png" "$prefix/share/icons/hicolor/256x256/apps/zorvel.png" || fail "wrong icon"

  # The generator reads the installed meshes; a relative --out lands where it was started
  # (through a symlink on PATH too), and the read-only prefix stays as it was.
  chmod -R a-w "$prefix"
  checksums "$prefix" >"$work/prefix-before"
  mkdir -p "$work/courses" "$work/path"
  ln -s "$prefix/bin/zorvel-coursegen" "$work/path/zorvel-coursegen"
  ln -s "$prefix/bin/zorvel-replay" "$work/path/zorvel-replay"
  (cd "$work/courses" && PATH="$work/path:$PATH" zorvel-coursegen --seed 7 --pieces 8 --out "my course.track" \
    --replay "my run.replay") >"$work/coursegen.log" 2>&1 ||
    { cat "$work/coursegen.log"; fail "the installed zorvel-coursegen failed"; }
  [ -f "$work/courses/my run.replay" ] || fail "zorvel-coursegen wrote no replay into the folder it was started in"
  verified="$(cd "$work/courses" && PATH="$work/path:$PATH" zorvel-replay --verify "my course.track" "my run.replay" \
    2>"$work/replay.log")" || { cat "$work/replay.log"; fail "the installed zorvel-replay did not verify the replay"; }
  [[ "$verified" =~ ^[0-9]+$ ]] || fail "zorvel-replay printed \"$verified\", not a finish time in ms"
  grep -q '^besttime ' "$work/courses/my course.track" 2>/dev/null ||
    fail "zorvel-coursegen wrote no course with a best time into the folder it was started in"
  (cd "$work/courses" && "$prefix/bin/zorvel-coursegen" --seed 7 --pieces 8 --out "$work/abs.track") \
    >"$work/coursegen.log" 2>&1 || { cat "$work/coursegen.log"; fail "zorvel-coursegen with an absolute --out failed"; }
  cmp -s "$work/abs.track" "$work/courses/my course.track" || fail "the same seed gave another course"
  "$prefix/bin/zorvel-coursegen" --pieces 8 >"$work/coursegen.log" 2>&1
  [ $? -eq 2 ] || fail "zorvel-coursegen without --seed and --out did not end with the usage status 2"
  checksums "$prefix" | cmp -s - "$work/prefix-before" || fail "zorvel-coursegen or zorvel-replay changed the prefix"

  entry="$prefix/share/applications/zorvel.desktop"
  desktop-file-validate "$entry" >"$work/validate.log" 2>&1 || {
    cat "$work/validate.log"
    fail "desktop-file-validate rejects $entry"
  }
  [ -s "$work/validate.log" ] && { echo "desktop-file-validate hints:"; cat "$work/validate.log"; }
  # The Exec lines name the launchers by their absolute path, quoted.
  # In quotes "$" takes a backslash, which the string escapes double; "%" is written "%%".
  quoted="${prefix//\$/\\\\\$}"
  quoted="${quoted//%/%%}"
  grep -qxF "Exec=\"$quoted/bin/zorvel\"" "$entry" || fail "Exec does not start $prefix/bin/zorvel: $(grep ^Exec= "$entry")"
  grep -qxF "Exec=\"$quoted/bin/zorvel-fullscreen\"" "$entry" || fail "no full-screen action starting the launcher"
  grep -qx 'Icon=zorvel' "$entry" || fail "the entry does not name the zorvel icon"
  finish
fi

if [ "$mode" = launcher ]; then
  for program in zorvel zorvel-fullscreen; do
    cat >"$prefix/libexec/zorvel/$program" <<'STUB'
#!/usr/bin/env bash
# Stands in for the game: where it runs and what it was given.
{
  echo "program=${0##*/}"
  echo "cwd=$PWD"
  for argument in "$@"; do echo "argument=$argument"; done
} >"$STUB_LOG"
STUB
  done
  chmod -R a-w "$prefix"
  checksums "$prefix" >"$work/prefix-before"
  player_home="$work/ho me"
  mkdir -p "$player_home" "$work/my bin" "$work/somewhere else"
  ln -s "$prefix/bin/zorvel-fullscreen" "$work/my bin/zorvel-fullscreen"
  log="$work/stub.log"
  launch() {  # launcher arguments...: the launcher's status; its output in $work/launch.txt
    rm -f "$log"
    (cd "$work/somewhere else" && exec env -u XDG_DATA_HOME HOME="$player_home" STUB_LOG="$log" "$@") \
      >"$work/launch.txt" 2>&1 </dev/null
  }
  data="$player_home/.local/share/zorvel/player"

  launch "$work/my bin/zorvel-fullscreen" "two words" '*' '$HOME' '' -x || fail "the launcher failed: $(cat "$work/launch.txt")"
  printf '%s\n' program=zorvel-fullscreen "cwd=$data" "argument=two words" 'argument=*' 'argument=$HOME' argument= \
    argument=-x >"$work/expected"
  diff -u "$work/expected" "$log" || fail "the game was not started as asked, in the player's folder"
  diff -r "$prefix/share/zorvel/PELK_Zorvel" "$data/PELK_Zorvel" >/dev/null || fail "the first start did not copy the data tree"
  [ -z "$(find "$data/PELK_Zorvel" -type f ! -perm -u+w)" ] || fail "the player's copy is not writable"

  # A refresh killed midway left its folder an hour ago: only that one of ours goes.
  mkdir -p "$data/.refresh.k1Lled/PELK_Zorvel" "$data/.refresh.toolong1" "$work/elsewhere"
  touch -d '1 hour ago' "$data/.refresh.k1Lled" "$data/.refresh.toolong1" "$work/elsewhere"
  ln -s "$work/elsewhere" "$data/.refresh.Linked"
  launch "$prefix/bin/zorvel" || fail "the start after a killed refresh failed: $(cat "$work/launch.txt")"
  [ -e "$data/.refresh.k1Lled" ] && fail "a killed refresh's folder was left behind"
  [ -d "$data/.refresh.toolong1" ] && [ -L "$data/.refresh.Linked" ] && [ -d "$work/elsewhere" ] ||
    fail "the launcher removed what is not its own leftover"
  rm -rf "$data/.refresh.toolong1" "$data/.refresh.Linked"

  # The player lost a shader and raced a best time.
  rm "$data/PELK_Zorvel/Shader/color.frag"
  sed -i 's/^besttime .*/besttime 12345/' "$data/PELK_Zorvel/Tracks/1.track"
  cp "$data/PELK_Zorvel/Tracks/1.track" "$work/players-track"
  launch env XDG_DATA_HOME=relative "$prefix/bin/zorvel" || fail "the second start failed: $(cat "$work/launch.txt")"
  grep -qx "program=zorvel" "$log" || fail "bin/zorvel did not start the windowed program"
  grep -qxF "cwd=$data" "$log" || fail "a relative XDG_DATA_HOME was not ignored: $(grep cwd= "$log")"
  [ -e "$work/somewhere else/relative" ] && fail "the launcher wrote under a relative XDG_DATA_HOME"
  cmp -s "$prefix/share/zorvel/PELK_Zorvel/Shader/color.frag" "$data/PELK_Zorvel/Shader/color.frag" ||
    fail "the lost shader was not restored"
  cmp -s "$work/players-track" "$data/PELK_Zorvel/Tracks/1.track" || fail "the player's track was touched"

  rm -f "$log"
  (cd "$work/somewhere else" && exec env -u XDG_DATA_HOME -u HOME STUB_LOG="$log" "$prefix/bin/zorvel") \
    >"$work/launch.txt" 2>&1 && fail "the launcher went on without a home"
  grep -q "neither XDG_DATA_HOME nor HOME is set" "$work/launch.txt" || fail "no message without a home: $(cat "$work/launch.txt")"
  [ -e "$log" ] && fail "the game was started without a home"

  # A player of an earlier version has a track and ghost in $XDG_DATA_HOME/zorvel: taken along.
  earlier_home="$work/ear lier"
  mkdir -p "$earlier_home/.local/share/zorvel/PELK_Zorvel/Tracks"
  echo "besttime 777" >"$earlier_home/.local/share/zorvel/PELK_Zorvel/Tracks/1.track"
  echo "earlier ghost" >"$earlier_home/.local/share/zorvel/PELK_Zorvel/Tracks/1.ghost"
  player_home="$earlier_home" launch "$prefix/bin/zorvel" || fail "the start after an earlier version failed"
  [ "$(cat "$earlier_home/.local/share/zorvel/player/PELK_Zorvel/Tracks/1.track")" = "besttime 777" ] &&
    [ "$(cat "$earlier_home/.local/share/zorvel/player/PELK_Zorvel/Tracks/1.ghost")" = "earlier ghost" ] ||
    fail "the earlier player's track and ghost were not taken along"

  # Four first starts at once: one refreshes, the others wait for it, none fails.
  for round in 1 2 3; do
    together_home="$work/together $round"
    mkdir -p "$together_home"
    for i in 1 2 3 4; do
      (cd "$work/somewhere else" && exec env -u XDG_DATA_HOME HOME="$together_home" STUB_LOG="$work/together-$i.log" \
        "$prefix/bin/zorvel") >"$work/together-$i.txt" 2>&1 </dev/null &
    done
    for i in 1 2 3 4; do
      wait -n || fail "one of four first starts at once failed: $(cat "$work"/together-*.txt)"
    done
    grep -q . "$work"/together-*.txt && fail "a start at once with others said: $(cat "$work"/together-*.txt)"
    diff -r "$prefix/share/zorvel/PELK_Zorvel" "$together_home/.local/share/zorvel/player/PELK_Zorvel" >/dev/null ||
      fail "four starts at once left an incomplete copy"
  done

  # A link in the player's copy (here Tracks, to a folder outside) is never refreshed
  # through: said in one line, the copy played as it is, the folder outside untouched.
  linked_home="$work/linked"
  mkdir -p "$linked_home"
  player_home="$linked_home" launch "$prefix/bin/zorvel" || fail "the first start for the link case failed"
  linked_data="$linked_home/.local/share/zorvel/player"
  mv "$linked_data/PELK_Zorvel/Tracks" "$work/tracks-elsewhere"
  ln -s "$work/tracks-elsewhere" "$linked_data/PELK_Zorvel/Tracks"
  rm "$work/tracks-elsewhere/2.track"
  echo "an older version" >"$linked_data/.shipped"
  player_home="$linked_home" launch "$prefix/bin/zorvel" || fail "a start with Tracks a link failed: $(cat "$work/launch.txt")"
  grep -q "is a link: the copy in .* is not refreshed through it" "$work/launch.txt" ||
    fail "a link in the copy was not said: $(cat "$work/launch.txt")"
  [ -e "$work/tracks-elsewhere/2.track" ] && fail "the refresh wrote through the link"
  grep -qxF "cwd=$linked_data" "$log" || fail "the copy with a link was not played"

  # A data folder the player cannot write (here: the launcher runs as another user) that
  # holds an older complete copy still plays it; with no copy at all it says why.
  if [ "$(id -u)" = 0 ]; then
    readonly_home="$work/read only"
    mkdir -p "$readonly_home"
    player_home="$readonly_home" launch "$prefix/bin/zorvel" || fail "the first start for the read-only case failed"
    echo "an older version" >"$readonly_home/.local/share/zorvel/player/.shipped"
    chmod -R a+rX "$work" && chmod a+w "$work" && touch "$log" && chmod a+w "$log"
    (cd / && exec setpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_DATA_HOME HOME="$readonly_home" \
      STUB_LOG="$log" "$prefix/bin/zorvel") >"$work/launch.txt" 2>&1 </dev/null ||
      fail "a read-only folder with an older copy did not start: $(cat "$work/launch.txt")"
    grep -qxF "cwd=$readonly_home/.local/share/zorvel/player" "$log" || fail "the older copy was not played"
    grep -q "playing the copy in" "$work/launch.txt" || fail "no line for the copy played as it is: $(cat "$work/launch.txt")"
  fi

  checksums "$prefix" >"$work/prefix-after"
  diff -u "$work/prefix-before" "$work/prefix-after" >/dev/null || fail "the launcher changed the installed prefix"
  finish
fi

if [ "$mode" = home-prefix ]; then
  # The README's own prefix, ~/.local: the installed share/zorvel is $XDG_DATA_HOME/zorvel.
  player_home="$work/ho me"
  local_prefix="$player_home/.local"
  cmake --install "$build" --prefix "$local_prefix" >"$work/install-home.log" 2>&1 || {
    cat "$work/install-home.log"
    must "cmake --install --prefix ~/.local failed"
  }
  for program in zorvel zorvel-fullscreen; do
    printf '#!/usr/bin/env bash\necho "cwd=$PWD" >"$STUB_LOG"\n' >"$local_prefix/libexec/zorvel/$program"
  done
  checksums "$local_prefix/share/zorvel/PELK_Zorvel" >"$work/share-before"
  log="$work/stub.log"
  (cd "$work" && exec env -u XDG_DATA_HOME HOME="$player_home" STUB_LOG="$log" "$local_prefix/bin/zorvel") \
    >"$work/launch.txt" 2>&1 </dev/null || fail "the launcher failed: $(cat "$work/launch.txt")"
  player="$player_home/.local/share/zorvel/player/PELK_Zorvel"
  grep -qxF "cwd=${player%/PELK_Zorvel}" "$log" || fail "the game does not run in the player's folder: $(cat "$log")"
  checksums "$local_prefix/share/zorvel/PELK_Zorvel" >"$work/share-after"
  diff -u "$work/share-before" "$work/share-after" >"$work/share.diff" || {
    head -n 20 "$work/share.diff"
    fail "the launcher wrote into the installed share/zorvel/PELK_Zorvel"
  }
  # Beside what the install writes, only the player's own folder.
  [ "$(ls -A "$local_prefix/share/zorvel" | tr '\n' ' ')" = "PELK_Zorvel player " ] ||
    fail "share/zorvel holds more than the installed tree and player/: $(ls -A "$local_prefix/share/zorvel")"
  # The player races a best time and leaves a ghost; then an update is installed.
  echo "besttime 4321" >>"$player/Tracks/1.track"
  echo "player's ghost" >"$player/Tracks/1.ghost"
  cp "$player/Tracks/1.track" "$work/players-track"
  cmake --install "$build" --prefix "$local_prefix" >"$work/install-home.log" 2>&1 || must "the update failed"
  cmp -s "$work/players-track" "$player/Tracks/1.track" || fail "the update overwrote the player's track"
  [ "$(cat "$player/Tracks/1.ghost")" = "player's ghost" ] || fail "the update touched the player's ghost"
  diff -r "$source/PELK_Zorvel" "$local_prefix/share/zorvel/PELK_Zorvel" >/dev/null ||
    fail "the installed data tree is not what we ship"
  finish
fi

[ "$mode" = play ] || must "unknown mode $mode"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || must "needs Xvfb and xdotool"

# Xvfb picks a free display itself and writes its number once it takes clients.
Xvfb -displayfd 9 -screen 0 1680x1050x24 -nolisten tcp -noreset 9>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  grep -q . "$work/display" 2>/dev/null && break
  sleep 0.1
done
number="$(head -n 1 "$work/display" 2>/dev/null)"
[ -n "$number" ] || must "Xvfb reported no display"
display=":$number"
xdo() { DISPLAY="$display" xdotool "$@" >/dev/null 2>&1; }
hold() {  # seconds key: down for longer than a frame, as the game polls keys once per frame
  xdo keydown "$2" sleep "$1" keyup "$2"
}

player_home="$work/ho me"
mkdir -p "$player_home" "$work/somewhere else"
default_data="$player_home/.local/share/zorvel/player/PELK_Zorvel"

# Starts a launcher (from a folder of no importance, as a menu would) and waits for
# its window. The launcher execs the game, so the pid is the game's.
start() {  # output-file environment... -- launcher arguments...
  local output="$1"
  shift
  local environment=()
  while [ "$1" != -- ]; do
    environment+=("$1")
    shift
  done
  shift
  (cd "$work/somewhere else" && exec env -u XDG_DATA_HOME DISPLAY="$display" HOME="$player_home" \
    "${environment[@]}" "$@" >"$output" 2>&1 </dev/null) &
  game_pid=$!
  window="$(DISPLAY="$display" timeout 60 xdotool search --sync --onlyvisible --pid "$game_pid" --name '^Zorvel$' 2>/dev/null | head -n 1)"
  [ -n "$window" ] || {
    cat "$output"
    must "the launcher opened no game window"
  }
  xdo windowfocus --sync "$window"
}

# Escape held until the game is gone; its exit status.
stop() {
  xdo keydown Escape
  for _ in $(seq 1 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  xdo keyup Escape
  kill -0 "$game_pid" 2>/dev/null && must "Escape did not end the game"
  wait "$game_pid"
  local status=$?
  game_pid=""
  return "$status"
}

chmod -R a-w "$prefix"
checksums "$prefix" >"$work/prefix-before"

# ---- first run: fresh HOME, XDG_DATA_HOME unset ----
touch "$work/before-first"
sleep 1.1  # a save within the same second must still look newer
start "$work/first.txt" -- "$prefix/bin/zorvel"
track="$default_data/Tracks/1.track"
sleep 2
saved=""
# Longer holds each time, in case frames are slow on a busy machine.
for seconds in 0.3 0.5 0.8 1.2 1.5 1.5 2 2 2 2; do
  hold "$seconds" Return
  sleep 0.3
  hold "$seconds" b
  sleep 0.5
  if [ "$track" -nt "$work/before-first" ]; then saved=yes; break; fi
done
stop
status=$?
[ "$status" -eq 0 ] || fail "the first run ended with status $status"
[ -n "$saved" ] || fail "B never saved the player's track in $track: keys do not reach the game"
grep -q "GL ERROR DETECTED!!!" "$work/first.txt" && fail "GL errors in the first run"
# Only the track the game saved may differ, beside the game's lock on the player's folder,
# and the course of the day made in the background.
diff -rq "$prefix/share/zorvel/PELK_Zorvel" "$default_data" |
  grep -v -e "/Tracks/1.track differ$" -e "/Tracks: \.zorvel\.lock$" -e "/Tracks: records$" \
    -e "/Tracks: day\.track$" >"$work/first.diff"
[ -s "$work/first.diff" ] && { cat "$work/first.diff"; fail "the player's copy is not the shipped tree"; }
[ -n "$(find "$track" -perm -u+w)" ] || fail "the player's track is not writable"
checksums "$prefix" >"$work/prefix-after"
diff -u "$work/prefix-before" "$work/prefix-after" >/dev/null || fail "the first run changed the installed prefix"

# ---- a new version: a changed picture, track and ghost, one file more ----
shipped="$prefix/share/zorvel/PELK_Zorvel"
echo "my ghost" >"$default_data/Tracks/1.ghost"
cp "$track" "$work/players-track"
[ -f "$default_data/Tracks/records" ] && fail "B's win screen wrote a record: it raced nothing"
printf 'zorvel-records 1\n1.track 21000 gold\n' >"$default_data/Tracks/records"
cp "$default_data/Tracks/records" "$work/players-records"
printf 'zorvel-player-courses 1\np1.track 30000 My course 1\n' >"$default_data/Tracks/player.list"
cp "$track" "$default_data/Tracks/p1.track"
chmod -R u+w "$prefix"
cp "$shipped/Textures/YouWin.png" "$shipped/Textures/Startscreen.png"
sed -i 's/^besttime .*/besttime 42000/' "$shipped/Tracks/1.track"
echo "shipped ghost" >"$shipped/Tracks/1.ghost"
echo "# new" >"$shipped/Objects/V2/new.obj"
chmod -R a-w "$prefix"
checksums "$prefix" >"$work/prefix-before"

start "$work/second.txt" -- "$prefix/bin/zorvel"
sleep 2
stop
status=$?
[ "$status" -eq 0 ] || fail "the second run ended with status $status"
cmp -s "$shipped/Textures/Startscreen.png" "$default_data/Textures/Startscreen.png" || fail "the changed picture was not refreshed"
cmp -s "$shipped/Objects/V2/new.obj" "$default_data/Objects/V2/new.obj" || fail "the new file was not copied"
cmp -s "$work/players-track" "$track" || fail "the player's track was touched"
[ "$(cat "$default_data/Tracks/1.ghost")" = "my ghost" ] || fail "the player's ghost was touched"
cmp -s "$work/players-records" "$default_data/Tracks/records" || fail "the player's records were touched"
[ "$(sed -n 2p "$default_data/Tracks/player.list")" = "p1.track 30000 My course 1" ] &&
  [ -f "$default_data/Tracks/p1.track" ] || fail "the player's own courses were touched"
checksums "$prefix" >"$work/prefix-after"
diff -u "$work/prefix-before" "$work/prefix-after" >/dev/null || fail "the second run changed the installed prefix"

# ---- XDG_DATA_HOME chosen, and a window size given ----
xdg="$work/da ta"
start "$work/third.txt" XDG_DATA_HOME="$xdg" -- "$prefix/bin/zorvel" 800 600
size="$(DISPLAY="$display" xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry:/ { print $2 }')"
stop
status=$?
[ "$status" -eq 0 ] || fail "the run with XDG_DATA_HOME ended with status $status"
[ "$size" = 800x600 ] || fail "the launcher did not pass 800 600 on: the window is $size"
cmp -s "$shipped/Tracks/1.track" "$xdg/zorvel/player/PELK_Zorvel/Tracks/1.track" ||
  fail "no copy of the data tree in \$XDG_DATA_HOME/zorvel/player"
finish
