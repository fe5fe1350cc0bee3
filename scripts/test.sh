#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# GL tests run for real: without a display an Xvfb server is started for the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVEL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
ZORVEL_BUILD_DIR="$build" bash "$root/scripts/build.sh" "$@"

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1680x1050x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
      break
    fi
  done
  xdpyinfo >/dev/null 2>&1 || { echo "No X display could be started for the GL tests"; exit 1; }
fi

cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
