#!/usr/bin/env bash
# Sets up and builds, then runs every test. With --sanitize it also builds build-asan
# (AddressSanitizer + UndefinedBehaviorSanitizer, no benchmarks) and runs its tests; with --release
# it also builds build-release (Release: -O3 finds warnings the other builds do not) and runs its tests.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=0
release=0
for arg in "$@"; do
    case "$arg" in
    --sanitize) sanitize=1 ;;
    --release) release=1 ;;
    *) echo "usage: tools/test.sh [--sanitize] [--release]" >&2; exit 2 ;;
    esac
done

"$root/tools/setup.sh"
jobs="$(nproc 2>/dev/null || echo 2)"

# Tests that open a window need an X server: without one, ctest runs under a virtual one.
run_ctest() {
    local dir="$1"
    local cmd=(ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs")
    if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}"
    else
        "${cmd[@]}"
    fi
}

run_ctest "$root/build"

if ((sanitize)); then
    # -O1 keeps the sanitized tests quick while assertions stay on.
    cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCREMA_SANITIZE=ON -DCREMA_BENCH=OFF -DCREMA_WERROR=ON >/dev/null
    cmake --build "$root/build-asan" -j"$jobs"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
    run_ctest "$root/build-asan"
fi

if ((release)); then
    cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCREMA_BENCH=OFF -DCREMA_WERROR=ON >/dev/null
    cmake --build "$root/build-release" -j"$jobs"
    run_ctest "$root/build-release"
fi

# The browser build and its tests in headless Chromium; CREMA_SKIP_WEB=1 leaves them out.
if [[ "${CREMA_SKIP_WEB:-0}" != 1 ]]; then
    "$root/tools/web.sh" --test
fi
