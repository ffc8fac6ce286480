#!/bin/sh
# bench-xml.sh BUILD CORPUSDIR: the same messages read as Argos DS listings and as Argos web
# service XML. Converts the corpus's DS files alone (a folder of links to them) and the XML folder
# that tessel-gen wrote beside them (CORPUSDIR/xml, its own Tessel.ini) with BUILD's
# `tessel convert`, prints messages per second of both paths side by side, and compares the report
# files of the two runs: they must be identical. BENCH_RUNS sets how many times each conversion
# runs (the best time counts, default 3). Exit status 1 when a conversion fails or the reports
# differ.
set -eu
build="$1"
corpus="$(cd "$2" && pwd)"
runs="${BENCH_RUNS:-3}"
tessel="$build/src/cli/tessel"

if [ ! -f "$corpus/xml/Tessel.ini" ]; then
    echo "Argos XML: $corpus has no xml/Tessel.ini (written by an older tessel-gen); generate the corpus again" >&2
    exit 1
fi

work="$corpus/xml-bench"
rm -rf "$work"
mkdir -p "$work/ds-input" "$work/ds-reports"
for f in "$corpus"/input/*.ds; do
    ln -s "$f" "$work/ds-input/$(basename "$f")"
done

# Best of $runs for one conversion: name, report folder, then the command. Prints the best wall
# time and the best processor time (user and system: steadier on a busy machine), in seconds.
# Its summary stays in $work/<name>-summary.txt; a failed run ends the benchmark.
best_times() {
    name="$1"
    reports="$2"
    shift 2
    best_wall=""
    best_cpu=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        rm -rf "$reports"
        mkdir -p "$reports"
        if ! /usr/bin/time -f "%e %U %S" -o "$work/$name-time.txt" "$@" \
                > "$work/$name-summary.txt" 2> "$work/$name-errors.txt"; then
            echo "Argos XML: the $name conversion failed:" >&2
            sed 's/^/  /' "$work/$name-summary.txt" "$work/$name-errors.txt" >&2
            exit 1
        fi
        read -r wall user system < "$work/$name-time.txt"
        cpu=$(echo "$user + $system" | bc)
        if [ -z "$best_wall" ] || [ "$(echo "$wall < $best_wall" | bc)" -eq 1 ]; then best_wall="$wall"; fi
        if [ -z "$best_cpu" ] || [ "$(echo "$cpu < $best_cpu" | bc)" -eq 1 ]; then best_cpu="$cpu"; fi
        i=$((i + 1))
    done
    echo "$best_wall $best_cpu"
}

entries() { find "$1" -mindepth 1 -maxdepth 1 | wc -l; }
examined() { sed -n 's/^\([0-9]*\) Transmissions examined\.$/\1/p' "$work/$1-summary.txt"; }
# Messages per second; a time below the clock's hundredths counts as one hundredth.
rate() { echo "t = $2; if (t < 0.01) t = 0.01; $1 / t" | bc; }

times=$(best_times ds "$work/ds-reports" \
    "$tessel" convert --settings "$corpus/Tessel.ini" --report-dir "$work/ds-reports" "$work/ds-input")
ds_wall="${times% *}"
ds_cpu="${times#* }"
xml_reports=$(sed -n '/^\[ReportProperties\]/,/^\[/s/^Folder=//p' "$corpus/xml/Tessel.ini")
times=$(best_times xml "$xml_reports" "$tessel" convert --settings "$corpus/xml/Tessel.ini")
xml_wall="${times% *}"
xml_cpu="${times#* }"

ds_messages=$(examined ds)
xml_messages=$(examined xml)
ds_bytes=$(cat "$work"/ds-input/* | wc -c)
xml_bytes=$(cat "$corpus"/xml/input/* | wc -c)

echo "Argos DS listing and web service XML, the same messages ($(entries "$work/ds-input") files each," \
     "best of $runs):"
row() {
    printf '  %-11s %9s %8.1f %8.2f %11s %8.2f %11s\n' "$1" "$2" "$(echo "$3 / 1000000" | bc -l)" "$4" \
        "$(rate "$2" "$4")" "$5" "$(rate "$2" "$5")"
}
printf '  %-11s %9s %8s %8s %11s %8s %11s\n' "" "messages" "MB" "seconds" "messages/s" "CPU s" "per CPU s"
row "DS listing" "${ds_messages:-0}" "$ds_bytes" "$ds_wall" "$ds_cpu"
row "XML" "${xml_messages:-0}" "$xml_bytes" "$xml_wall" "$xml_cpu"
printf '  XML per message: %.2f times the DS rate (%.2f per processor second)\n' \
    "$(echo "$(rate "${xml_messages:-0}" "$xml_wall") / $(rate "${ds_messages:-0}" "$ds_wall")" | bc -l)" \
    "$(echo "$(rate "${xml_messages:-0}" "$xml_cpu") / $(rate "${ds_messages:-0}" "$ds_cpu")" | bc -l)"

# The rule: the same messages give byte-identical report files.
files=$(entries "$work/ds-reports")
if [ "$files" -eq 0 ]; then
    echo "  report files: none written from the DS files"
    exit 1
elif diff -r "$work/ds-reports" "$xml_reports" > "$work/reports.diff"; then
    echo "  report files: identical ($files files, $(cat "$work"/ds-reports/* | wc -l) lines)"
else
    echo "  report files: DIFFERENT ($work/reports.diff):"
    diff -rq "$work/ds-reports" "$xml_reports" | sed 's/^/    /' | head -n 10
    exit 1
fi
