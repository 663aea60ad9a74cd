#!/bin/bash
# Builds the Debian package and checks it as a player's machine would see it:
# lintian (no errors), desktop-file-validate, appstreamcli validate, the
# licence of LICENSE in the copyright file and the metainfo; then
# unpacks it into a temporary root (nothing is installed on this machine) and
# runs the window smoke test against the unpacked plantguard, started from
# another folder with a fresh home and no PLANTGUARD_DATA: it must find its
# files by itself, and F12 must save the menu into ~/Pictures/Plant Guard.
# Needs the release build's sdl_smoke_test and runner, xvfb-run, lintian,
# desktop-file-utils and appstream (scripts/deps.sh installs them).
# Usage: scripts/package_test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
deb=$source_dir/$(bash scripts/package.sh)
# What the checks run, brought up to date: the smoke test and the runner its
# replay case uses.
for target in sdl_smoke_test plantguard-headless; do
  cmake --build --preset release --target "$target" >&2 && [[ -x build/release/$target ]] ||
    { echo "package_test.sh: cannot build build/release/$target" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results=()
check() {  # name, command...
  local name=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    results+=("| $name | passed |")
  else
    cat "$work/out"
    results+=("| $name | FAILED |")
  fi
}

lintian_report() {
  lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" | tee "$work/lintian" >&2
  return "${PIPESTATUS[0]}"
}
check "lintian: no errors" lintian_report

root=$work/root
dpkg-deb -x "$deb" "$root"
check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/plantguard.desktop"
check "appstreamcli validate --no-net" appstreamcli validate --no-net "$root/usr/share/metainfo/plantguard.metainfo.xml"

version=$(sed -n 's/^project(PlantGuard VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
check "plantguard --version is $version" bash -c "[[ \$('$root/usr/games/plantguard' --version) == 'plantguard $version' ]]"
# Every picture and font the game loads.
game_files=(images/vorlane.obr images/smrt.obr images/engine.obr images/brosk.obr images/vitez.obr
            images/menu.obr images/mengine.obr fonts/vorla.fn fonts/cisla.fn)
only_game() {
  ! dpkg-deb -c "$deb" | grep -E 'headless|pg_|_test' && [[ -x $root/usr/games/plantguard ]] || return 1
  for file in "${game_files[@]}"; do
    [[ -s $root/usr/share/games/plantguard/$file ]] || { echo "the package has no $file"; return 1; }
  done
  for size in 16 32 48 64 128 256; do
    [[ -f $root/usr/share/icons/hicolor/${size}x${size}/apps/plantguard.png ]] || { echo "no ${size}x${size} icon"; return 1; }
  done
}
check "the game, its files and icons, and no runner or tools" only_game

licence() {
  local copyright=$root/usr/share/doc/plantguard/copyright metainfo=$root/usr/share/metainfo/plantguard.metainfo.xml
  grep -q '<project_license>MIT</project_license>' "$metainfo" &&
    grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" &&
    grep -qx 'License: Expat' "$copyright" &&
    diff <(sed -n '/^Permission/,$p' LICENSE) <(sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed 's/^ \.$//; s/^ //')
}
check "the licence: MIT in the metainfo, Expat with LICENSE's terms in the copyright file" licence

mkdir "$work/elsewhere"
# A case that skips has tested nothing: the check fails.
smoke() {
  cd "$work/elsewhere" &&
    env -u PLANTGUARD_DATA PLANTGUARD="$root/usr/games/plantguard" GAME_DIR="$root/usr/share/games/plantguard" \
      HEADLESS="$source_dir/build/release/plantguard-headless" \
      xvfb-run -a -s "-screen 0 1280x1024x24" "$source_dir/build/release/sdl_smoke_test" | tee "$work/smoke" &&
    ! grep -q '\[  SKIPPED \]' "$work/smoke"
}
check "the unpacked game in a window: finds its files, F12 into ~/Pictures/Plant Guard" smoke

echo "| Package check ($(basename "$deb")) | Result |"
echo "|---|---|"
printf '%s\n' "${results[@]}"
! printf '%s\n' "${results[@]}" | grep -q FAILED
