#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere (so nothing can lean on
# the path it was installed to) and runs the installed crema from an unrelated folder: it must
# read its art from the moved tree, headless and windowed, and write its dump and screenshot.
# usage: installed_run.sh CMAKE BUILD_DIR WINDOW_CLASS
set -euo pipefail
cmake_bin="$1" build="$2" window_class="$3"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/crema-install.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

"$cmake_bin" --install "$build" --prefix "$tmp/staged" >"$tmp/install.log"
mv "$tmp/staged" "$tmp/moved"
prefix="$tmp/moved"
art="$prefix/share/crema-works/assets"

for f in bin/crema lib/crema-works/libcrema-video.so share/crema-works/assets/machine.svg \
         share/applications/crema-works.desktop share/icons/hicolor/scalable/apps/crema-works.svg; do
    [[ -f "$prefix/$f" ]] || fail "$f not installed"
done
[[ -x "$prefix/bin/crema" ]] || fail "bin/crema is not executable"

desktop="$prefix/share/applications/crema-works.desktop"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx "Exec=crema" "$desktop" || fail "desktop entry: Exec"
grep -qx "Icon=crema-works" "$desktop" || fail "desktop entry: Icon"
grep -qx "Categories=Game;Simulation;" "$desktop" || fail "desktop entry: Categories"
grep -qx "StartupWMClass=$window_class" "$desktop" || fail "desktop entry: StartupWMClass is not $window_class"
grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/crema-works.svg" || fail "icon is not SVG"

mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
unset CREMA_ASSETS

# Headless: the art folder it chose, and a dump.
"$prefix/bin/crema" --headless --seed 7 --frames 30 --data-dir "$tmp/data1" --dump "$tmp/dump.json" \
    2>"$tmp/headless.log" || { cat "$tmp/headless.log" >&2; fail "headless run failed"; }
grep -qF "art from $art (installed)" "$tmp/headless.log" || { cat "$tmp/headless.log" >&2; fail "headless run did not take the installed art"; }
grep -q '"frame":30\|"frame": 30' "$tmp/dump.json" || fail "no dump of frame 30"
grep -q '"path":"Canvas/HUD"\|"path": "Canvas/HUD"' "$tmp/dump.json" || fail "dump has no HUD"

# Windowed (Xvfb, or SDL's offscreen driver without an X server): the pictures are read from the
# installed art. One picture taken away must be reported missing there, or the art came from
# somewhere else.
[[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] || export SDL_VIDEODRIVER=offscreen
# In a sanitized build the system's GL driver and D-Bus keep memory to the end of the process, in
# stacks that cannot be named for suppression; the headless run above checks the game's own.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$prefix/bin/crema" --seed 7 --frames 5 --data-dir "$tmp/data2" --screenshot "$tmp/shot.png" \
    2>"$tmp/window.log" || { cat "$tmp/window.log" >&2; fail "windowed run failed"; }
grep -qF "art from $art (installed)" "$tmp/window.log" || fail "windowed run did not take the installed art"
if grep -q "Picture not found" "$tmp/window.log"; then cat "$tmp/window.log" >&2; fail "pictures missing"; fi
[[ "$(head -c 8 "$tmp/shot.png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] || fail "no PNG screenshot"

rm "$art/machine.svg"
"$prefix/bin/crema" --seed 7 --frames 5 --data-dir "$tmp/data3" --screenshot "$tmp/shot2.png" \
    2>"$tmp/missing.log" || { cat "$tmp/missing.log" >&2; fail "run without machine.svg failed"; }
grep -qF "Picture not found: $art/machine.svg" "$tmp/missing.log" || { cat "$tmp/missing.log" >&2; fail "machine.svg was not read from the installed art"; }

echo "installed crema ran from $tmp/elsewhere with the art of $prefix"
