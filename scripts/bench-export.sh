#!/bin/sh
# Exports of a folder of report files with `tessel export`, to each target in turn: wall and
# processor seconds, report rows per second and peak memory, and the fixes and bytes written.
# Figures only: nothing here passes or fails. BENCH_RUNS sets how many times each export runs
# (the best time counts, default 1).
#
#   sh scripts/bench-export.sh BUILD_DIR REPORT_FOLDER
set -eu
build="$1"
reports="$2"
runs="${BENCH_RUNS:-1}"
tessel="$build/src/cli/tessel"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rows=$(cat "$reports"/* | wc -l)
echo "tessel export: $rows report rows in $(ls "$reports" | wc -l) files ($(du -sh "$reports" | cut -f1))"
for target in movebank:csv geojson:geojson gpx:gpx kml:kml gpkg:gpkg; do
    format="${target%%:*}"
    output="$work/fixes.${target##*:}"
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -f "$output"
        start=$(date +%s.%N)
        /usr/bin/time -f "%M %U %S" -o "$work/time" "$tessel" export --format "$format" -o "$output" "$reports" \
            2> "$work/err"
        seconds=$(echo "$(date +%s.%N) - $start" | bc)
        if [ -z "$best" ] || [ "$(echo "$seconds < $best" | bc)" -eq 1 ]; then
            best=$seconds
            read -r peak user system < "$work/time"
        fi
        i=$((i + 1))
    done
    fixes=$(sed -n 's/^\([0-9]*\) fix.* exported to .*/\1/p' "$work/err")
    printf "  %-8s %7.2f s (processor %6.2f s), %8.0f rows/s, peak memory %7d KiB, %s fixes, %s bytes\n" \
        "$format" "$best" "$(echo "$user + $system" | bc)" "$(echo "$rows / $best" | bc)" "$peak" "$fixes" \
        "$(wc -c < "$output")"
done
