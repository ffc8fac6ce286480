#!/bin/sh
# Installs the Debian packages that building and testing Tessel need, only those missing;
# `install-deps.sh package` adds the tools that make and check the Debian package.
set -eu

PACKAGES="g++ make cmake ninja-build git pkg-config
libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
qt6-base-dev fonts-dejavu-core xvfb xauth time bc
clang libclang-rt-14-dev clang-format
libexpat1-dev libgdal-dev gdal-bin
bash-completion groff-base"
if [ "${1:-}" = package ]; then
    PACKAGES="$PACKAGES dpkg-dev fakeroot lintian man-db desktop-file-utils appstream"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
