#!/usr/bin/env bash
# Copies the data tree into DIR/PELK_Zorvel, keeping the track files already there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$1/PELK_Zorvel"
mkdir -p "$dest"
# Every course's track file holds the player's best time once raced: the staged copies stay,
# and so does the catalogue of the player's own courses.
keep="$(mktemp -d)"
for track in "$dest"/Tracks/*.track "$dest"/Tracks/player.list; do
  if [ -f "$track" ]; then cp -p "$track" "$keep/"; fi
done
cp -R "$root/PELK_Zorvel/." "$dest/"
for track in "$keep"/*.track "$keep"/player.list; do
  if [ -f "$track" ]; then mv "$track" "$dest/Tracks/"; fi
done
rmdir "$keep"
