#!/usr/bin/env bash
# Re-creates every generated asset: in PELK_Zorvel/ (meshes, pictures, sounds, music, the courses)
# and the desktop icon in packaging/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZORVEL_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
ZORVEL_BUILD_DIR="$build" bash "$root/scripts/build.sh"
"$build/tools/zorvel-meshgen" "$root/PELK_Zorvel"
"$build/tools/zorvel-imagegen" "$root/PELK_Zorvel"
"$build/tools/zorvel-soundgen" "$root/PELK_Zorvel"
"$build/tools/zorvel-musicgen" "$root/PELK_Zorvel"
"$build/tools/zorvel-imagegen" --icon "$root/packaging/zorvel.png"
for size in 48 64 128; do
  "$build/tools/zorvel-imagegen" --icon "$root/packaging/icons/zorvel-$size.png" "$size"
done
# The course set races on the meshes just made, read from PELK_Zorvel/ in the working folder.
(cd "$root" && "$build/tools/zorvel-courseset" "$root/PELK_Zorvel")
