#!/bin/sh
# Converts the bundled example data into build/demo/reports and prints the run summary.
set -eu
build="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
demo="$root/build/demo"
rm -rf "$demo"
mkdir -p "$demo/reports"
sed -e "s|@EXAMPLES@|$root/examples|g" -e "s|@REPORTS@|$demo/reports|g" \
    "$root/examples/Tessel.ini.in" > "$demo/Tessel.ini"
"$build/src/cli/tessel" --version
"$build/src/cli/tessel" convert --settings "$demo/Tessel.ini"
echo "Reports in $demo/reports:"
ls -l "$demo/reports"
