#!/usr/bin/env bash
# Sets up and builds, then starts the game with the given arguments (see build/app/crema --help).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"

crema="$root/build/app/crema"
headless=0
for arg in "$@"; do
    case "$arg" in
    --headless | --help | -h | --dump-prefs) headless=1 ;;
    esac
done
# Without a display the window goes to a virtual X server, so screenshots still work.
if ((!headless)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$crema" "$@"
fi
exec "$crema" "$@"
