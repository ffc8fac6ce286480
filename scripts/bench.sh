#!/bin/sh
# Benchmarks of the release build: converts a generated mixed corpus (all four input formats,
# manual and parameter-file PTTs, plain, Type 1 and Type 2) with `tessel convert` and prints
# MB/s, rows/s and peak memory next to what `wc -l` takes on the same files; then the
# micro-benchmarks. Figures only: nothing here passes or fails.
set -eu
build="$1"
megabytes="${BENCH_MB:-100}"
root="$(cd "$(dirname "$0")/.." && pwd)"
corpus="$root/build/bench/corpus"

if [ ! -f "$corpus/.complete-$megabytes" ]; then
    rm -rf "$corpus"
    "$build/tools/tessel-gen" corpus "$corpus" "$megabytes" > /dev/null
    touch "$corpus/.complete-$megabytes"
fi
rm -rf "$corpus/reports"
mkdir -p "$corpus/reports"

bytes=$(cat "$corpus"/input/* | wc -c)
start=$(date +%s.%N)
wc -l "$corpus"/input/* > /dev/null
wc_seconds=$(echo "$(date +%s.%N) - $start" | bc)

start=$(date +%s.%N)
/usr/bin/time -f "%M" -o "$corpus/peak-kb" "$build/src/cli/tessel" convert --settings "$corpus/Tessel.ini" \
    > "$corpus/summary.txt"
seconds=$(echo "$(date +%s.%N) - $start" | bc)
rows=$(sed -n 's/^\([0-9]*\) Fixes converted\.$/\1/p' "$corpus/summary.txt")
peak=$(cat "$corpus/peak-kb")

echo "corpus: $bytes bytes in $(ls "$corpus/input" | wc -l) files"
echo "tessel convert: $seconds s, $(echo "scale=1; $bytes / 1000000 / $seconds" | bc) MB/s," \
     "$(echo "scale=0; $rows / $seconds" | bc) rows/s, peak memory $peak KiB"
echo "wc -l:          $wc_seconds s"

# The same run in the desktop program, offscreen: it converts, pictures its window and quits.
if [ -x "$build/src/gui/tessel-gui" ]; then
    rm -rf "$corpus/reports"
    mkdir -p "$corpus/reports"
    start=$(date +%s.%N)
    QT_QPA_PLATFORM=offscreen "$build/src/gui/tessel-gui" --settings "$corpus/Tessel.ini" \
        --screenshot "$corpus/window.png" > /dev/null 2>&1
    gui_seconds=$(echo "$(date +%s.%N) - $start" | bc)
    echo "tessel-gui:     $gui_seconds s ($(echo "scale=2; $gui_seconds / $seconds" | bc) times tessel convert)"
fi

for b in "$build"/bench/*_bench; do
    [ -x "$b" ] && "$b"
done
