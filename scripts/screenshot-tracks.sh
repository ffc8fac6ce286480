#!/bin/sh
# Converts the example data in the desktop program and saves a picture of its Tracks window fitted
# to all tracks (docs/tracks.png by default). Runs without a display, on Qt's offscreen platform.
#
# Usage: scripts/screenshot-tracks.sh BUILD_DIR [OUTPUT.png]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: scripts/screenshot-tracks.sh BUILD_DIR [OUTPUT.png]}" && pwd)
out=${2:-$root/docs/tracks.png}
case "$out" in /*) ;; *) out=$(pwd)/$out ;; esac
gui="$build/src/gui/tessel-gui"
[ -x "$gui" ] || { echo "screenshot-tracks.sh: $gui not built" >&2; exit 1; }

# A fixed folder name, so the picture shows tidy paths.
work=${TMPDIR:-/tmp}/tessel-example-tracks
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/reports"

sed -e "s|@EXAMPLES@|$root/examples|g" -e "s|@REPORTS@|$work/reports|g" \
    "$root/examples/Tessel.ini.in" > "$work/Tessel.ini"

QT_QPA_PLATFORM=offscreen "$gui" --settings "$work/Tessel.ini" --screenshot-tracks "$out"
echo "$out"
