#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and runs what was installed: the game for a
# few frames, and the simulator, which must read the installed assets (a level table taken
# away there breaks it, though the source tree's is still in place).
#   install-test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/plinkaroo-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/plinkaroo bin/plinkaroo-sim share/applications/plinkaroo.desktop \
            share/icons/hicolor/scalable/apps/plinkaroo.svg share/icons/hicolor/256x256/apps/plinkaroo.png \
            share/plinkaroo/assets/Levels/CellData.json; do
  [ -e "$prefix/$file" ] || { echo "install-test: $file was not installed"; exit 1; }
done

SDL_VIDEODRIVER=offscreen "$prefix/bin/plinkaroo" --mute --fast --frames 30 --size 90x160 \
  --data-dir "$prefix/save" --screenshot "$prefix/last.png"
[ -s "$prefix/last.png" ] || { echo "install-test: the installed game saved no screenshot"; exit 1; }

"$prefix/bin/plinkaroo-sim" play --level 1 --max-seconds 2 >/dev/null
rm "$prefix/share/plinkaroo/assets/Levels/CellData.json"
if "$prefix/bin/plinkaroo-sim" play --level 1 --max-seconds 2 >/dev/null 2>&1; then
  echo "install-test: the installed simulator did not read the installed assets"
  exit 1
fi
echo "install-test: installed and ran from $prefix"
