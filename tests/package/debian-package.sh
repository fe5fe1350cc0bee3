#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it from the build folder, checked without
# installing it: its control fields and dependencies (dpkg-deb -f), its file list
# (dpkg-deb -c) against what the game ships, lintian with no error, the AppStream file
# (appstreamcli validate), the desktop entry (desktop-file-validate), the manual pages
# (man, with its warnings), and the packaged program's --version.
#
#   debian-package.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build="${1:?build directory}"
source="${2:?source directory}"
version="${3:?version}"

work="$(mktemp -d /tmp/zorvel-deb.XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
must() {
  echo "FAIL: $*"
  exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate man gzip; do
  command -v "$tool" >/dev/null || must "$tool is missing: bash scripts/setup.sh installs it"
done

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  must "cpack -G DEB failed"
}
deb="$work/out/zorvel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || must "no $deb"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zorvel ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not the project's $version"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
depends="$(field Depends)"
echo "Depends: $depends"
# Each library the programs link, found by dpkg-shlibdeps.
for library in libglfw3 libglew2.2 'libbullet[0-9.]*' libopenal1 libsndfile1 libfreeimage3 libgl1 libc6 'libstdc\+\+6'; do
  grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library"
done

# The file list: the launchers in /usr/games, the programs, the data tree as committed,
# the desktop entry, four icons, the AppStream file, manuals and documents; nothing
# beyond, and nothing outside /usr.
dpkg-deb -c "$deb" >"$work/contents" || must "dpkg-deb -c failed"
awk '$1 !~ /^d/ { print $6 }' "$work/contents" | sort >"$work/actual"
{
  printf '%s\n' ./usr/games/zorvel ./usr/games/zorvel-fullscreen ./usr/games/zorvel-coursegen \
    ./usr/libexec/zorvel/zorvel ./usr/libexec/zorvel/zorvel-fullscreen ./usr/libexec/zorvel/zorvel-coursegen \
    ./usr/share/applications/zorvel.desktop ./usr/share/metainfo/org.example.zorvel.metainfo.xml \
    ./usr/share/man/man6/zorvel.6.gz ./usr/share/man/man6/zorvel-fullscreen.6.gz \
    ./usr/share/man/man6/zorvel-coursegen.6.gz \
    ./usr/share/doc/zorvel/copyright ./usr/share/doc/zorvel/changelog.gz
  for size in 48 64 128 256; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/zorvel.png"; done
  if [ -e "$build/replay/zorvel-replay" ]; then
    printf '%s\n' ./usr/games/zorvel-replay ./usr/libexec/zorvel/zorvel-replay ./usr/share/man/man6/zorvel-replay.6.gz
  fi
  (cd "$source" && find PELK_Zorvel -type f -printf './usr/share/zorvel/%p\n')
} | sort >"$work/expected"
diff -u "$work/expected" "$work/actual" >"$work/contents.diff" || {
  cat "$work/contents.diff"
  fail "the package holds other files than the game's"
}
grep -q ' ./usr/share/man/man6/zorvel-fullscreen.6.gz -> zorvel.6.gz$' "$work/contents" ||
  fail "zorvel-fullscreen(6) is not zorvel(6)"
awk '{ print $2 }' "$work/contents" | grep -vx 'root/root' >/dev/null && fail "a file not owned by root"

# What lintian says: no error (warnings and notes are printed).
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"

mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root" || must "dpkg-deb -x failed"
root="$work/root"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.zorvel.metainfo.xml" ||
  fail "appstreamcli does not accept the AppStream file"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.example.zorvel.metainfo.xml" ||
  fail "the AppStream releases lack $version"
desktop-file-validate "$root/usr/share/applications/zorvel.desktop" || fail "desktop-file-validate refuses the entry"
grep -qx 'Exec="/usr/games/zorvel"' "$root/usr/share/applications/zorvel.desktop" ||
  fail "the desktop entry does not start /usr/games/zorvel"
for page in "$root"/usr/share/man/man6/*.6.gz; do
  [ -L "$page" ] && continue
  gzip -t "$page" || fail "$page is not gzipped"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "${page##*/}: $warnings"
  text="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)"
  grep -q "^NAME" <<<"$text" && grep -q "$version" <<<"$text" || fail "${page##*/} does not render with its version"
done
programs=(zorvel zorvel-coursegen)
[ -e "$build/replay/zorvel-replay" ] && programs+=(zorvel-replay)
for program in "${programs[@]}"; do
  out="$("$root/usr/libexec/zorvel/$program" --version 2>&1)"
  [ "$out" = "$program $version" ] || fail "the packaged $program --version says: $out"
done

if [ "$failures" -ne 0 ]; then
  echo "debian-package: $failures failures"
  exit 1
fi
echo "debian-package: passed"
