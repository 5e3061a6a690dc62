#!/usr/bin/env bash
# Builds the Debian package with cpack and checks it: the files a desktop game installs, a
# dependency for every library crema and its video module link, plus the font and xdg-open; then
# unpacks it in a temporary root and runs the game from there.
# usage: package_check.sh CPACK BUILD_DIR
set -euo pipefail
cpack_bin="$1" build="$2"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/crema-deb.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

"$cpack_bin" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 \
    || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
debs=("$tmp"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "expected one package in $tmp/out"
deb="${debs[0]}"

dpkg-deb -c "$deb" >"$tmp/files"
for f in ./usr/bin/crema ./usr/lib/crema-works/libcrema-video.so ./usr/share/crema-works/assets/machine.svg \
         ./usr/share/applications/crema-works.desktop ./usr/share/icons/hicolor/scalable/apps/crema-works.svg; do
    grep -q " $f\$" "$tmp/files" || { cat "$tmp/files" >&2; fail "$f not in the package"; }
done
# Every piece of art goes in.
for svg in "$(dirname "$0")"/../../assets/*.svg; do
    grep -q " ./usr/share/crema-works/assets/$(basename "$svg")\$" "$tmp/files" || fail "$(basename "$svg") not in the package"
done

depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
has() { [[ ", $depends," == *", $1"[\ ,]* ]]; }
# What the game opens by name; the libraries it links are checked below, one by one.
for pkg in fonts-dejavu-core xdg-utils libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0; do
    has "$pkg" || fail "Depends lacks $pkg"
done

# The package that holds a file, by its own path or (usr-merged systems) the one it resolves to.
owner_of() {
    { dpkg -S "$1" 2>/dev/null || dpkg -S "$(readlink -f "$1")" 2>/dev/null || true; } | awk -F: 'NR == 1 { print $1 }'
}

# Each shared library the two programs need (the C library and compiler runtime too) must come
# from a package the package depends on.
dpkg-deb -x "$deb" "$tmp/root"
# Read whole, once: a reader that stops early would kill ldconfig with SIGPIPE (fatal under pipefail).
ldconfig -p >"$tmp/ldcache"
for elf in "$tmp/root/usr/bin/crema" "$tmp/root/usr/lib/crema-works/libcrema-video.so"; do
    while read -r lib; do
        path="$(awk -v l="$lib" '$1 == l && /x86-64/ { print $NF; exit }' "$tmp/ldcache")"
        [[ -n "$path" ]] || fail "$lib (needed by $(basename "$elf")) is not on this machine"
        owner="$(owner_of "$path")"
        [[ -n "$owner" ]] || fail "no package owns $path"
        has "$owner" || fail "$(basename "$elf") needs $lib from $owner, which Depends lacks"
    done < <(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done

# The unpacked package runs on its own: art and module beside the program, no build tree needed.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
unset CREMA_ASSETS
"$tmp/root/usr/bin/crema" --headless --frames 10 --data-dir "$tmp/data" --dump "$tmp/dump.json" 2>"$tmp/run.log" \
    || { cat "$tmp/run.log" >&2; fail "the unpacked game did not run"; }
grep -qF "art from $tmp/root/usr/share/crema-works/assets (installed)" "$tmp/run.log" || { cat "$tmp/run.log" >&2; fail "unpacked game took other art"; }
[[ -s "$tmp/dump.json" ]] || fail "no dump"
echo "package $(basename "$deb") checked"
