#!/usr/bin/env bash
# Copies the data tree into DIR/PELK_Zorvel, keeping an existing track file there.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$1/PELK_Zorvel"
mkdir -p "$dest"
track="$dest/Tracks/1.track"
keep=""
if [ -f "$track" ]; then keep="$(mktemp)"; cp "$track" "$keep"; fi
cp -R "$root/PELK_Zorvel/." "$dest/"
if [ -n "$keep" ]; then mv "$keep" "$track"; fi
