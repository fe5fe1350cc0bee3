#!/usr/bin/env bash
# Staging again keeps the player's track files (their best times) and refreshes the rest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$root/scripts/stage.sh" "$work" >/dev/null
tracks="$work/PELK_Zorvel/Tracks"
for n in 1 2; do
  [ -f "$tracks/$n.track" ] || fail "$n.track was not staged"
  echo "besttime 4321" >>"$tracks/$n.track"
  cp "$tracks/$n.track" "$work/player-$n"
done
echo "stale" >"$tracks/courses.list"
# The player's own courses and their catalogue are not shipped: they stay as they are.
printf 'zorvel-player-courses 1\np1.track 30000 My course 1\n' >"$tracks/player.list"
cp "$tracks/3.track" "$tracks/p1.track"
cp "$tracks/player.list" "$work/player-list"
bash "$root/scripts/stage.sh" "$work" >/dev/null
cmp -s "$work/player-list" "$tracks/player.list" || fail "staging again lost the player's course catalogue"
[ -f "$tracks/p1.track" ] || fail "staging again lost the player's own course p1.track"
for n in 1 2; do
  cmp -s "$work/player-$n" "$tracks/$n.track" || fail "staging again overwrote the player's $n.track"
done
cmp -s "$root/PELK_Zorvel/Tracks/courses.list" "$tracks/courses.list" || fail "the catalogue was not refreshed"
cmp -s "$root/PELK_Zorvel/Tracks/3.track" "$tracks/3.track" || fail "an untouched course differs from the shipped one"
echo "staging keeps the player's tracks"
