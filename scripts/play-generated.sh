#!/usr/bin/env bash
# Plays a newly generated course: scripts/play-generated.sh SEED [PIECES] [game arguments...]
# Builds, stages the data tree into build/run as the run command does, keeps the
# player's track and ghost there as 1.track.before-SEED and 1.ghost.before-SEED, writes
# the generated course (proven winnable by the autopilot) as the track and starts the game.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: scripts/play-generated.sh SEED [PIECES] [game arguments...]" >&2
  exit 2
fi
seed="$1"
shift
pieces=20
if [ $# -gt 0 ]; then pieces="$1"; shift; fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVEL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
ZORVEL_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DZORVEL_TESTS=OFF -DZORVEL_BENCH=OFF
bash "$root/scripts/stage.sh" "$build/run"
cd "$build/run"
tracks="PELK_Zorvel/Tracks"
if [ -f "$tracks/1.track" ] && [ ! -e "$tracks/1.track.before-$seed" ]; then
  cp -p "$tracks/1.track" "$tracks/1.track.before-$seed"
fi
# The ghost belongs to the old course: it goes aside with it.
if [ -f "$tracks/1.ghost" ]; then
  if [ -e "$tracks/1.ghost.before-$seed" ]; then rm -f "$tracks/1.ghost"; else mv "$tracks/1.ghost" "$tracks/1.ghost.before-$seed"; fi
fi
generated="$(mktemp "$tracks/.generated.XXXXXX")"
trap 'rm -f "$generated"' EXIT
"$build/coursegen/zorvel-coursegen" --seed "$seed" --pieces "$pieces" --out "$generated"
mv "$generated" "$tracks/1.track"
trap - EXIT
exec "$build/${ZORVEL_PROGRAM:-zorvel}" "$@"
