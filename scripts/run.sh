#!/usr/bin/env bash
# Builds Zorvel and starts the windowed game. The data tree is staged into
# build/run, so playing never writes into the sources; a track file the
# player saved there (with its best time) is kept across rebuilds.
# Arguments go to the game, e.g.: scripts/run.sh 1280 800
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVEL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
ZORVEL_BUILD_DIR="$build" bash "$root/scripts/build.sh" -DZORVEL_TESTS=OFF -DZORVEL_BENCH=OFF
bash "$root/scripts/stage.sh" "$build/run"
game="${ZORVEL_PROGRAM:-zorvel}"
cd "$build/run"
exec "$build/$game" "$@"
