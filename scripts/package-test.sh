#!/bin/sh
# Checks the Debian package as a user meets it: lintian; then installed with dpkg into a root of
# its own (an empty package database, nothing else in it), its programs run from there by an
# unprivileged user on the installed example data, the man pages found through that root's man
# path; then purged, leaving that root as it was.
#
# The programs in the root run with this machine's libraries: first apt shows that this Debian
# has every package the .deb depends on already installed, so that is what an install would use.
set -eu

deb="$(realpath "$1")"
repo="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "package-test: run as root (dpkg --root, a user of its own)" >&2; exit 2; }

work="$(mktemp -d /tmp/tessel-package-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
chmod 755 "$work"

fail() { echo "package-test: FAILED: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "lintian $(basename "$deb")"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"

step "dependencies: every one already installed here"
apt-get install --simulate --no-install-recommends "$deb" > "$work/apt.txt" 2>&1 || { cat "$work/apt.txt"; fail "apt cannot satisfy the dependencies"; }
others="$(grep '^Inst ' "$work/apt.txt" | grep -v '^Inst tessel ' || true)"
[ -z "$others" ] || { echo "$others"; fail "the package needs packages that are not installed here"; }
dpkg-deb --field "$deb" Depends

step "dpkg --root $root --install"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
(cd "$root" && find . | sort) > "$work/before.txt"
# The root holds no other package, so its dependencies are not there to be found.
dpkg --root="$root" --force-depends --install "$deb" > "$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg --install"; }
grep -v '^dpkg: warning: \|^ tessel depends on \|^  Package .* is not installed\.$\|^dpkg: tessel: dependency problems' "$work/dpkg.txt" || true
[ -z "$(find "$root" -path "$root/usr/local*" -print -quit)" ] || fail "files below /usr/local"

user=nobody
as_user() { setpriv --reuid="$user" --regid=nogroup --clear-groups --reset-env -- "$@"; }
home="$work/home"
mkdir -p "$home/reports" "$home/gui-reports" "$home/runtime"
chmod 700 "$home/runtime"
chown -R "$user" "$home"
# The desktop program's lock file and Qt's runtime files stay below the test's folder.
gui_env="HOME=$home XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=offscreen"

step "tessel --version"
version="$(as_user "$root/usr/bin/tessel" --version)"
echo "$version"
case "$version" in "Tessel "[0-9]*) ;; *) fail "tessel --version printed '$version'" ;; esac

step "man -w tessel, tessel-gui (man path $root/usr/share/man)"
for page in tessel tessel-gui; do
    found="$(man --manpath="$root/usr/share/man" -w "$page")"
    [ "$found" = "$root/usr/share/man/man1/$page.1.gz" ] || fail "man -w $page gave '$found'"
    man --manpath="$root/usr/share/man" -P cat "$page" 2>"$work/man.err" | grep -q "^NAME" || fail "man $page does not render"
    [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man $page warns"; }
    echo "$found"
done

step "tessel convert on the installed example data"
# The settings name the examples where the package puts them; here that place is below the root.
sed "s|=/usr/share/tessel/|=$root/usr/share/tessel/|" "$root/usr/share/tessel/examples/Tessel.ini" > "$home/Tessel.ini"
chown "$user" "$home/Tessel.ini"
as_user "$root/usr/bin/tessel" convert --settings "$home/Tessel.ini" --report-dir "$home/reports" > "$work/convert.txt" \
    || { cat "$work/convert.txt"; fail "tessel convert"; }
cat "$work/convert.txt"
grep -q '^Conversion complete\.$' "$work/convert.txt" || fail "the conversion did not complete"
ptts="$(grep -c '^PTT[0-9]*=' "$home/Tessel.ini")"
written="$(grep -c '^[0-9]* Fixes written to ' "$work/convert.txt")"
[ "$written" -eq "$ptts" ] || fail "$written report files for $ptts declared PTTs"
for report in $(sed -n 's/^[0-9]* Fixes written to //p' "$work/convert.txt"); do
    [ -s "$home/reports/$report" ] || fail "no report $report"
done

step "tessel export to GeoPackage, through the installed GIS module"
as_user env LD_DEBUG=files LD_DEBUG_OUTPUT="$home/ld" \
    "$root/usr/bin/tessel" export -o "$home/fixes.gpkg" "$home/reports" 2> "$work/export.txt" \
    || { cat "$work/export.txt"; fail "tessel export"; }
cat "$work/export.txt"
module="$(cd "$root" && find usr/lib -name tessel-gis.so)"
[ -n "$module" ] || fail "no tessel-gis.so in the package"
grep -q "file=$root/usr/bin/../${module#usr/} \[0\];  dynamically loaded by" "$home"/ld.* \
    || { grep -h "tessel-gis" "$home"/ld.* || true; fail "tessel export did not load the installed $module"; }
[ "$(ogrinfo -ro -q "$home/fixes.gpkg" fixes | grep -c '^OGRFeature')" -gt 0 ] || fail "no fixes in the GeoPackage"

step "tessel-gui --screenshot (offscreen)"
sed "s|^Folder=\$|Folder=$home/gui-reports|" "$home/Tessel.ini" > "$home/gui.ini"
chown "$user" "$home/gui.ini"
as_user env $gui_env "$root/usr/bin/tessel-gui" --settings "$home/gui.ini" \
    --screenshot "$home/main.png" || fail "tessel-gui --screenshot"
[ "$(head -c 8 "$home/main.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG picture"
[ "$(ls "$home/gui-reports" | wc -l)" -eq "$ptts" ] || fail "the desktop program did not write a report per PTT"
echo "$(wc -c < "$home/main.png") bytes, $(ls "$home/gui-reports" | wc -l) report files"
if as_user "$root/usr/bin/tessel-gui" --help | grep -q -- --screenshot-tracks; then
    step "tessel-gui --screenshot-tracks (offscreen)"
    as_user env $gui_env "$root/usr/bin/tessel-gui" --settings "$home/gui.ini" \
        --screenshot-tracks "$home/tracks.png" || fail "tessel-gui --screenshot-tracks"
    [ -s "$home/tracks.png" ] || fail "no tracks picture"
fi

step "installed files: desktop entry, metadata, completion, map"
desktop-file-validate "$root/usr/share/applications/tessel.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
bash -c '. /usr/share/bash-completion/bash_completion && . "$1" && complete -p tessel' sh \
    "$root/usr/share/bash-completion/completions/tessel" || fail "the completion does not load"
if [ -f "$repo/share/map/ne_110m_land.geojson" ]; then
    cmp "$repo/share/map/ne_110m_land.geojson" "$root/usr/share/tessel/map/ne_110m_land.geojson" \
        || fail "the map data is not in the package"
fi
[ -f "$root/usr/share/doc/tessel/copyright" ] || fail "no copyright file"

step "dpkg --root $root --purge tessel"
dpkg --root="$root" --purge tessel > "$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg --purge"; }
# dpkg keeps its own records (status-old, the triggers' lock); anything else left is the package's.
(cd "$root" && find . | sort) | grep -v '^\./var/lib/dpkg/' > "$work/after.txt"
grep -v '^\./var/lib/dpkg/' "$work/before.txt" | diff - "$work/after.txt" || fail "left behind after purge (above)"
! dpkg --root="$root" --status tessel > /dev/null 2>&1 || fail "dpkg still knows tessel"

echo "package-test: $(basename "$deb") passed"
