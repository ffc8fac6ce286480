#!/bin/sh
# The README's pictures: the main window after converting the example data (scripts/screenshot.sh),
# its Tracks window (scripts/screenshot-tracks.sh) and the settings dialogs (tessel-dialog-pictures), at 1x and at 2x scale (NAME-2x.png). Runs
# without a display, on Qt's offscreen platform.
#
# Usage: scripts/screenshots.sh BUILD_DIR [OUTPUT_DIR]   (default: docs/ of the source tree)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: scripts/screenshots.sh BUILD_DIR [OUTPUT_DIR]}" && pwd)
out=${2:-$root/docs}
mkdir -p "$out"
out=$(cd "$out" && pwd)
pictures="$build/src/gui/tessel-dialog-pictures"
[ -x "$pictures" ] || { echo "screenshots.sh: $pictures not built" >&2; exit 1; }

sh "$root/scripts/screenshot.sh" "$build" "$out/screenshot-main.png"
sh "$root/scripts/screenshot-tracks.sh" "$build" "$out/tracks.png"
QT_QPA_PLATFORM=offscreen "$pictures" "$out"

# 2x: the same pictures drawn at twice the pixels, as on a 2x desktop.
twice=$(mktemp -d)
trap 'rm -rf "$twice"' EXIT
QT_SCALE_FACTOR=2 sh "$root/scripts/screenshot.sh" "$build" "$twice/screenshot-main.png" >/dev/null
QT_SCALE_FACTOR=2 sh "$root/scripts/screenshot-tracks.sh" "$build" "$twice/tracks.png" >/dev/null
QT_SCALE_FACTOR=2 QT_QPA_PLATFORM=offscreen "$pictures" "$twice" >/dev/null
for picture in "$twice"/*.png; do
    name=$(basename "$picture" .png)
    mv "$picture" "$out/$name-2x.png"
    echo "$out/$name-2x.png"
done
