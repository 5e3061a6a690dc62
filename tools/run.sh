#!/usr/bin/env bash
# Sets up and builds, then starts the game with the given arguments (see build/app/crema --help).
# --services (taken out of the arguments) also starts tools' local services server on a free
# loopback port, points the game at it (--services-url) and stops it when the game ends; the
# server prints every request it receives.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"

crema="$root/build/app/crema"
headless=0
services=0
args=()
for arg in "$@"; do
    case "$arg" in
    --services) services=1; continue ;;
    --headless | --help | -h | --dump-prefs) headless=1 ;;
    esac
    args+=("$arg")
done

launch=("$crema")
# Without a display the window goes to a virtual X server, so screenshots still work.
if ((!headless)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
    launch=(xvfb-run -a -s "-screen 0 1280x1024x24" "$crema")
fi
if ((!services)); then
    exec "${launch[@]}" "${args[@]}"
fi

source "$root/tools/services.sh"
start_services run --videos "$root/build/promo"
url="$services_url"
status=0
"${launch[@]}" "${args[@]}" --services-url "$url" || status=$?
exit "$status"
