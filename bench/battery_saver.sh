#!/bin/sh
# CPU time of a minute of the windowed game, played in real time, in three modes: as it is
# (focused, battery saver off), with the battery saver on, and visible behind another window that
# has the focus. Runs its own X server (Xvfb) with a window manager (openbox) so focus moves as on
# a desktop; xdotool gives the focus back, xmessage takes it away. Reads utime + stime of
# /proc/PID/stat before and after the measured time, after a few seconds to settle.
#   bench/battery_saver.sh [SECONDS]          (default 60; CREMA=path/to/crema to pick the binary)
set -eu
seconds=${1:-60}
crema=${CREMA:-build/app/crema}
display=${BENCH_DISPLAY:-:93}
settle=5
for tool in Xvfb openbox xdotool xmessage; do
    command -v "$tool" >/dev/null || { echo "battery_saver: needs $tool" >&2; exit 2; }
done
work=$(mktemp -d)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=""
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
i=0
until xdotool getmouselocation >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -lt 100 ] || { echo "battery_saver: no X server" >&2; exit 1; }; sleep 0.1
done
openbox >/dev/null 2>&1 &
wm=$!
pids="$wm"
sleep 1
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure NAME SAVER(0|1) FOCUSED(0|1)
measure() {
    data="$work/$1"
    mkdir -p "$data"
    if [ "$2" = 1 ]; then
        # The player's own tap on the switch, so the setting is kept as the game keeps it.
        printf '1 tap Canvas/HUD/SettingsButton\n3 tap Canvas/Settings/Panel/BatterySaver/Switch\n' >"$data/in.txt"
        "$crema" --headless --data-dir "$data" --input "$data/in.txt" --frames 5 >/dev/null 2>&1
    fi
    "$crema" --data-dir "$data" --seed 7 --ads none >"$data/log.txt" 2>&1 &
    game=$!
    pids="$pids $game"
    sleep "$settle"
    win=$(xdotool search --sync --pid "$game" | head -n 1)
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    other=""
    if [ "$3" = 0 ]; then
        # A small window beside the game takes the focus; the game stays in view.
        xmessage -geometry 200x60+1000+900 "elsewhere" &
        other=$!
        pids="$pids $other"
        sleep 1
    fi
    before=$(cpu_ticks "$game")
    sleep "$seconds"
    after=$(cpu_ticks "$game")
    [ -n "$other" ] && kill "$other" 2>/dev/null || true
    kill "$game"
    wait "$game" 2>/dev/null || true
    awk -v n="$1" -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%-10s %7.2f s of CPU a minute\n", n, t / hz * 60 / s }'
}

measure normal 0 1
measure saver 1 1
measure unfocused 0 0
