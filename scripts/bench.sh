#!/bin/sh
# Benchmarks of the release build. Converts a generated mixed corpus (all four input formats,
# manual and parameter-file PTTs, plain, Type 1 and Type 2) with `tessel convert` and with the
# desktop program, and prints MB/s, rows/s and peak memory next to what `wc -l` and `cat` take on
# the same files; peak memory again on a corpus a quarter the size (it should not grow); then the
# micro-benchmarks, with the Type 2 worst case picked out; the same messages as Argos XML; the
# exports of the reports; the time from a delivery's close to its report lines under `tessel watch`.
# Figures only: nothing here passes or fails. BENCH_MB sets the corpus size (default 100),
# BENCH_RUNS how many times each command runs (the best time counts, default 3).
set -eu
build="$1"
megabytes="${BENCH_MB:-100}"
runs="${BENCH_RUNS:-3}"
root="$(cd "$(dirname "$0")/.." && pwd)"
tessel="$build/src/cli/tessel"
gui="$build/src/gui/tessel-gui"

# A corpus of the given size in build/bench/corpus-<MB>, generated once.
corpus_of() {
    dir="$root/build/bench/corpus-$1"
    if [ ! -f "$dir/.complete" ] || [ ! -f "$dir/xml/Tessel.ini" ]; then
        rm -rf "$dir"
        "$build/tools/tessel-gen" corpus "$dir" "$1" > /dev/null
        touch "$dir/.complete"
    fi
    echo "$dir"
}

now() { date +%s.%N; }
elapsed() { echo "$(now) - $1" | bc; }
min() { if [ "$(echo "$1 < $2" | bc)" -eq 1 ]; then echo "$1"; else echo "$2"; fi; }
ratio() { echo "scale=2; $1 / $2" | bc; }

# Best of $runs for a shell command; the reports folder is emptied before each run.
best_time() {
    corpus="$1"
    shift
    best=999999
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -rf "$corpus/reports"
        mkdir -p "$corpus/reports"
        start=$(now)
        "$@"
        best=$(min "$best" "$(elapsed "$start")")
        i=$((i + 1))
    done
    echo "$best"
}

# Peak resident memory of one conversion, in KiB.
peak_kib() {
    rm -rf "$1/reports"
    mkdir -p "$1/reports"
    /usr/bin/time -f "%M" -o "$1/peak-kb" "$tessel" convert --settings "$1/Tessel.ini" > /dev/null
    cat "$1/peak-kb"
}

# Processor time (user and system) of one run of a shell command, in seconds: steadier than the
# wall time on a busy machine.
cpu_time() {
    corpus="$1"
    shift
    rm -rf "$corpus/reports"
    mkdir -p "$corpus/reports"
    /usr/bin/time -f "%U %S" -o "$corpus/cpu" "$@"
    awk '{ print $1 + $2 }' "$corpus/cpu"
}

corpus=$(corpus_of "$megabytes")
bytes=$(cat "$corpus"/input/* | wc -c)
wc_seconds=$(best_time "$corpus" sh -c "wc -l '$corpus'/input/* > /dev/null")
cat_seconds=$(best_time "$corpus" sh -c "cat '$corpus'/input/* > /dev/null")
cli_seconds=$(best_time "$corpus" sh -c "'$tessel' convert --settings '$corpus/Tessel.ini' > '$corpus/summary.txt'")
rows=$(sed -n 's/^\([0-9]*\) Fixes converted\.$/\1/p' "$corpus/summary.txt")
transmissions=$(sed -n 's/^\([0-9]*\) Transmissions examined\.$/\1/p' "$corpus/summary.txt")
cli_cpu=$(cpu_time "$corpus" sh -c "'$tessel' convert --settings '$corpus/Tessel.ini' > /dev/null")
peak=$(peak_kib "$corpus")
small=$(corpus_of $((megabytes / 4 > 0 ? megabytes / 4 : 1)))
small_peak=$(peak_kib "$small")

echo "corpus: $bytes bytes in $(ls "$corpus/input" | wc -l) files, $transmissions transmissions, $rows fixes"
echo "tessel convert: $cli_seconds s, $(echo "scale=1; $bytes / 1000000 / $cli_seconds" | bc) MB/s," \
     "$(echo "scale=0; $rows / $cli_seconds" | bc) rows/s," \
     "$(echo "scale=0; $transmissions / $cli_seconds" | bc) transmissions/s"
echo "  processor time: $cli_cpu s ($(echo "scale=1; $bytes / 1000000 / $cli_cpu" | bc) MB per processor second)"
echo "  peak memory:  $peak KiB ($(cat "$small"/input/* | wc -c) bytes of input: $small_peak KiB)"
echo "  wc -l:        $wc_seconds s (tessel convert takes $(ratio "$cli_seconds" "$wc_seconds") times as long)"
echo "  cat:          $cat_seconds s (tessel convert takes $(ratio "$cli_seconds" "$cat_seconds") times as long)"
startup_seconds=$(best_time "$corpus" sh -c "'$tessel' --version > /dev/null")
echo "  start-up:     $startup_seconds s for tessel --version ($(ldd "$tessel" | grep -c '=>') shared libraries)"

# The same run in the desktop program, offscreen: it converts, pictures its window and quits.
if [ -x "$gui" ]; then
    gui_seconds=$(best_time "$corpus" sh -c \
        "QT_QPA_PLATFORM=offscreen '$gui' --settings '$corpus/Tessel.ini' --screenshot '$corpus/window.png' > /dev/null 2>&1")
    echo "tessel-gui:     $gui_seconds s ($(ratio "$gui_seconds" "$cli_seconds") times tessel convert)"
    gui_cpu=$(cpu_time "$corpus" sh -c \
        "QT_QPA_PLATFORM=offscreen '$gui' --settings '$corpus/Tessel.ini' --screenshot '$corpus/window.png' > /dev/null 2>&1")
    echo "  processor time: $gui_cpu s ($(ratio "$gui_cpu" "$cli_cpu") times tessel convert's)"
fi

# The reports of the last run stay for the exports.
rm -rf "$corpus/reports"
mkdir -p "$corpus/reports"
"$tessel" convert --settings "$corpus/Tessel.ini" > /dev/null

for b in "$build"/bench/*_bench; do
    [ -x "$b" ] || continue
    # The Tracks window's frame time draws offscreen.
    QT_QPA_PLATFORM=offscreen "$b" --benchmark_out="$b.json" --benchmark_out_format=json
done
if [ -f "$build/bench/decode_bench.json" ]; then
    worst=$(sed -n '/"name": "BM_DecodeType2NoKeyFound"/,/items_per_second/s/.*"items_per_second": \([0-9.e+]*\).*/\1/p' \
        "$build/bench/decode_bench.json" | head -1)
    echo "Type 2 worst case (no key fits, the whole window tried): $(printf '%.0f' "$worst") messages/s"
fi

# The same DS messages as Argos web service XML; the exports of the reports; watched deliveries.
sh "$root/scripts/bench-xml.sh" "$build" "$corpus" || echo "Argos XML: the two paths' reports differ or a run failed"
if [ -f "$root/scripts/bench-export.sh" ]; then
    sh "$root/scripts/bench-export.sh" "$build" "$corpus/reports"
fi
if [ -f "$root/scripts/bench-watch.sh" ]; then
    sh "$root/scripts/bench-watch.sh" "$build"
fi
