#!/bin/sh
# fuzz.sh BUILD [SECONDS]: builds the libFuzzer targets with clang into BUILD, then runs each for
# SECONDS (default 60) from a seed corpus of the example and test data, generated inputs and the
# regression inputs in fuzz/corpus/<target>/, with the dictionary fuzz/<target>.dict when there is
# one. An input that runs longer than FUZZ_TIMEOUT seconds (default 1) is a fault.
# New corpus inputs collect in BUILD/corpus/<target>/, faulty inputs in BUILD/artifacts/<target>/.
set -eu
build="$1"
seconds="${2:-60}"
timeout="${FUZZ_TIMEOUT:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
targets="input_file message parameter_image settings fix_times argos_xml report_line"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DTESSEL_FUZZ=ON -DTESSEL_BUILD_TESTS=OFF -DTESSEL_BUILD_BENCH=OFF -DTESSEL_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target tessel_fuzzers

# The settings target saves a settings file many times a second: keep its files in memory.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    TMPDIR=/dev/shm
    export TMPDIR
fi

seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$seeds"
for f in "$root"/examples/input/* "$root"/tests/data/formats/*; do
    cp "$f" "$seeds/input_file/$(basename "$(dirname "$f")")_$(basename "$f")"
done
cp "$root"/tests/data/formats/*.xml "$seeds/argos_xml/"
cp "$root"/examples/ptt/*.ppf "$seeds/parameter_image/"
sed -e "s|@EXAMPLES@|$root/examples|g" -e "s|@REPORTS@|/tmp|g" "$root/examples/Tessel.ini.in" \
    > "$seeds/settings/example.ini"

failed=""
for target in $targets; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$build/logs" "$root/fuzz/corpus/$target"
    set --
    [ ! -f "$root/fuzz/$target.dict" ] || set -- "-dict=$root/fuzz/$target.dict"
    echo "fuzz_$target: $seconds s"
    if "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout="$timeout" -print_final_stats=1 "$@" \
           -artifact_prefix="$artifacts/" "$corpus" "$seeds/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
        grep -E '^Done|stat::number_of_executed_units|stat::average_exec_per_sec' "$log" | sed 's/^/  /'
    else
        tail -n 40 "$log"
        echo "fuzz_$target: FAULT (log $log, input in $artifacts/)"
        failed="$failed $target"
    fi
done
[ -z "$failed" ] || { echo "Fuzz faults in:$failed"; exit 1; }
