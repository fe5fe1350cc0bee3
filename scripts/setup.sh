#!/usr/bin/env bash
# Installs what building, running and testing Zorvel need on Debian 12.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libglfw3-dev libglew-dev libglm-dev libbullet-dev libfreeimage-dev
  libgl1-mesa-dri libglx-mesa0 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core
  libopenal-dev libsndfile1-dev libasound2-dev
  xvfb xdotool x11-utils strace locales
  desktop-file-utils
  lintian appstream dpkg-dev man-db
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
