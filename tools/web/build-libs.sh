#!/usr/bin/env bash
# Builds the C libraries of the browser build (SDL2, SDL2_image, FreeType, SDL2_ttf, SQLite) with
# emscripten from Debian's own source packages, into a cache outside the clone keyed by their
# versions: ~/.cache/crema-web/<versions>/ (CREMA_WEB_CACHE moves it). Only the parts the game
# uses are built: no tests, no docs, no programs. Prints the prefix on its last line.
set -euo pipefail

cache_root="${CREMA_WEB_CACHE:-$HOME/.cache/crema-web}"
packages=(libsdl2 libsdl2-image libsdl2-ttf freetype sqlite3)
jobs="$(nproc 2>/dev/null || echo 2)"

log() { echo "web-libs: $*" >&2; }
# Debian's emscripten runs its JavaScript tools on node with Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# apt-get source needs deb-src entries: add them beside the deb ones when missing.
ensure_deb_src() {
    if grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null; then
        return 1
    fi
    local f=/etc/apt/sources.list.d/debian.sources
    if [[ -f "$f" ]]; then
        sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/crema-src.list
    fi
    log "added deb-src entries"
    return 0
}

# The source version of each package as Debian has it.
source_version() {
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1
}

if ensure_deb_src || [[ -z "$(source_version libsdl2)" ]]; then
    apt-get update >/dev/null
fi
versions=""
for p in "${packages[@]}"; do
    v="$(source_version "$p")"
    [[ -n "$v" ]] || { log "no source package $p"; exit 1; }
    versions+="${p}_${v}-"
done
# The toolchain is part of the key: a newer emscripten gets libraries of its own.
em="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')"
key="$(echo "${versions}emsdk_${em}" | tr -c 'A-Za-z0-9._+\n-' '_')"
prefix="$cache_root/$key"
if [[ -f "$prefix/.done" ]]; then
    echo "$prefix"
    exit 0
fi

work="$cache_root/work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
for p in "${packages[@]}"; do
    log "fetching $p"
    apt-get source --download-only "$p" >/dev/null 2>&1 || apt-get source --download-only "$p" >&2
done
# Unpacked without Debian's patches: the upstream sources are what emscripten builds.
for dsc in *.dsc; do
    # apt-get checked the files against the signed archive; the key of each uploader is not here.
    dpkg-source --no-check --skip-patches -x "$dsc" >/dev/null
done
dir_of() { find "$work" -maxdepth 1 -mindepth 1 -type d -iname "$1" | head -1; }

export CFLAGS="-O2"
cmake_lib() {   # <name> <source dir> <cmake options...>
    local name="$1" src="$2"
    shift 2
    log "building $name"
    emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
    cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log" >&2; exit 1; }
}

start=$SECONDS
cmake_lib sdl2 "$(dir_of 'libsdl2-2*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_lib sdl2_image "$(dir_of 'libsdl2-image-*')" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_VENDORED=OFF
cmake_lib freetype "$(dir_of 'freetype-*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_ttf "$(dir_of 'libsdl2-ttf-*')" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_FREETYPE=ON

# SQLite's source package holds the pieces; its amalgamation is made natively, then compiled.
log "building sqlite"
sq="$(dir_of 'sqlite3-*')"
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$sq/configure" >/dev/null 2>&1 && make -j"$jobs" sqlite3.c >/dev/null 2>&1) \
    || { log "cannot make sqlite3.c"; exit 1; }
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -c \
    "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$prefix/include/"

log "libraries built in $((SECONDS - start)) s"
rm -rf "$work"
touch "$prefix/.done"
echo "$prefix"
