#!/usr/bin/env bash
# The game in a browser. Installs what is missing (Debian's emscripten, chromium, node and npm;
# puppeteer-core into tools/web/node_modules, never a browser download), builds the libraries
# (tools/web/build-libs.sh, cached outside the clone) and build-web/, then serves build-web/ on a
# loopback port and prints its address. With --test it runs the browser tests instead;
# --build only builds. --services also starts tools' services server on a free loopback port,
# allowing the page's origin, and prints the page's address with ?services= pointing at it.
# CREMA_WEB_PORT picks the port (default 8765).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode=serve
services=0
for arg in "$@"; do
    case "$arg" in
    --test) mode=test ;;
    --build) mode=build ;;
    --services) services=1 ;;
    *) echo "usage: tools/web.sh [--build | --test | --services]" >&2; exit 2 ;;
    esac
done
jobs="$(nproc 2>/dev/null || echo 2)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
step() { echo "web: $* ($((SECONDS - step_start)) s)" >&2; step_start=$SECONDS; }
step_start=$SECONDS

# Debian packages, installed only when missing.
need=()
command -v emcc >/dev/null || need+=(emscripten)
command -v dpkg-source >/dev/null || need+=(dpkg-dev)
command -v tclsh >/dev/null || need+=(tcl)   # SQLite makes its amalgamation with it
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
if [[ "$mode" == test ]] && [[ ! -x /usr/bin/chromium ]]; then need+=(chromium); fi
if ((${#need[@]})); then
    echo "web: installing ${need[*]}" >&2
    apt-get update >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
    step "installed ${need[*]}"
fi

prefix="$("$root/tools/web/build-libs.sh" | tail -1)"
step "libraries ready in $prefix"
emcmake cmake -S "$root" -B "$root/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCREMA_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$root/build-web" -j"$jobs"
step "build-web built"

case "$mode" in
build) ;;
test)
    if [[ ! -d "$root/tools/web/node_modules/puppeteer-core" ]]; then
        (cd "$root/tools/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
        step "puppeteer-core installed"
    fi
    # The browser's results are compared with the desktop build's, its requests against tools'
    # services server, which offers the promotion clip as WebM.
    if [[ ! -x "$root/build/app/crema" || ! -x "$root/build/tools/services_server" ||
          ! -f "$root/build/promo/crema_promo.webm" ]]; then
        cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        cmake --build "$root/build" -j"$jobs" --target crema services_server promo_video
    fi
    CREMA_NATIVE="$root/build/app/crema" CREMA_WEB_DIR="$root/build-web" \
        CREMA_SERVICES_SERVER="$root/build/tools/services_server" CREMA_PROMO_DIR="$root/build/promo" \
        node --test "$root"/tools/web/*.test.mjs
    step "browser tests done"
    ;;
serve)
    port="${CREMA_WEB_PORT:-8765}"
    if ((!services)); then
        echo "web: playing at http://127.0.0.1:$port/ (Ctrl+C stops)"
        exec python3 -m http.server --bind 127.0.0.1 --directory "$root/build-web" "$port"
    fi
    if [[ ! -x "$root/build/tools/services_server" || ! -f "$root/build/promo/crema_promo.webm" ]]; then
        cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
        cmake --build "$root/build" -j"$jobs" --target services_server promo_video
    fi
    source "$root/tools/services.sh"
    start_services web --videos "$root/build/promo" --video crema_promo.webm \
        --allow-origin "http://127.0.0.1:$port" --allow-origin "http://localhost:$port"
    url="$services_url"
    echo "web: playing at http://127.0.0.1:$port/?services=$url (Ctrl+C stops both servers)"
    python3 -m http.server --bind 127.0.0.1 --directory "$root/build-web" "$port" || true
    ;;
esac
