#!/bin/sh
# check-format.sh [--fix]: every C++ file of the project in the checked-in .clang-format style;
# with --fix, the files are formatted in place.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    echo "$files" | xargs clang-format -i
    exit 0
fi
if ! echo "$files" | xargs clang-format --dry-run -Werror 2>/tmp/tessel-format.$$; then
    head -n 40 /tmp/tessel-format.$$
    rm -f /tmp/tessel-format.$$
    echo "Not in the project's style; \`make format\` fixes it."
    exit 1
fi
rm -f /tmp/tessel-format.$$
echo "C++ files: in the project's style"
