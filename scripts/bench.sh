#!/bin/sh
# Runs the micro-benchmarks of the release build.
set -eu
build="$1"
for b in "$build"/bench/*_bench; do
    [ -x "$b" ] && "$b"
done
