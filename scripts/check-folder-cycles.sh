#!/bin/sh
# Fails when the folders of src/core include each other in a circle: they depend one way only.
set -eu
cd "$(dirname "$0")/../src/core"
edges=""
for from in */; do
    from="${from%/}"
    for to in $(grep -rhoE '^#include "core/[a-z_]+/' "$from" | sed -E 's|#include "core/([a-z_]+)/|\1|' | sort -u); do
        [ "$to" = "$from" ] || edges="$edges $from $to"
    done
done
if ! loop=$(echo "$edges" | tsort 2>&1 >/dev/null); then
    echo "Folders of src/core that include each other in a circle:"
    echo "$loop"
    exit 1
fi
echo "src/core: no folder cycles"
