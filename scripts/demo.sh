#!/bin/sh
# Converts the bundled example data and prints the run summary.
set -eu
build="$1"
"$build/src/cli/tessel" --version
