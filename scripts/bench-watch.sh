#!/bin/sh
# The time `tessel watch` takes from a delivery's close to its report lines: a few hundred small
# DS listings delivered one after the other, each waited for until its run has written its lines
# ("Conversion complete." in the log); prints the median and the spread. Figures only.
# Usage: bench-watch.sh BUILD_DIR   (BENCH_WATCH_DELIVERIES sets how many, default 300)
set -eu
build="$1"
deliveries="${BENCH_WATCH_DELIVERIES:-300}"
tessel="$build/src/cli/tessel"
root="$(cd "$(dirname "$0")/.." && pwd)"

work=$(mktemp -d)
watcher=""
cleanup() {
    [ -n "$watcher" ] && kill "$watcher" 2>/dev/null && wait "$watcher" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Each delivery: the example A1 listing (24 transmissions, 13 KB).
mkdir -p "$work/in" "$work/reports"
sed -e "s|@EXAMPLES@|$root/examples|g" -e "s|@REPORTS@|$work/reports|g" \
    "$root/examples/Tessel.ini.in" > "$work/Tessel.ini"
delivery="$root/examples/input/argos_a1.ds"

mkfifo "$work/log"
"$tessel" watch --settings "$work/Tessel.ini" "$work/in" 2> "$work/log" &
watcher=$!
exec 3< "$work/log"

# Reads the log up to a line containing $1.
wait_for() {
    while IFS= read -r line <&3; do
        case "$line" in *"$1"*) return 0 ;; esac
    done
    echo "bench-watch: the watch ended before \"$1\"" >&2
    exit 1
}

now_us() { echo $(($(date +%s%N) / 1000)); }

wait_for "tessel: watching "
i=0
: > "$work/times"
while [ "$i" -lt "$deliveries" ]; do
    cp "$delivery" "$work/in/d$i.ds"
    start=$(now_us)  # cp has closed the file
    wait_for "Conversion complete."
    echo $(($(now_us) - start)) >> "$work/times"
    i=$((i + 1))
done

sort -n "$work/times" > "$work/sorted"
count=$(wc -l < "$work/sorted")
at() { sed -n "$(( ($1 * count + 99) / 100 ))p" "$work/sorted"; }
ms() { echo "scale=1; $1 / 1000" | bc; }
echo "tessel watch: close to report lines, median $(ms "$(at 50)") ms over $count deliveries" \
     "(10% $(ms "$(at 10)") ms, 90% $(ms "$(at 90)") ms)"
