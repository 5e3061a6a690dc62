# Sourced by tools/run.sh and tools/web.sh: start_services NAME [ARG ...] starts tools' services
# server on a free port with those arguments, stops it when the shell exits and sets services_url
# (NAME begins the error lines). Needs $root, the clone.
start_services() {
    local name="$1"
    shift
    services_work="$(mktemp -d)"
    "$root/build/tools/services_server" --port 0 --ready-file "$services_work/url" "$@" &
    services_pid=$!
    trap 'kill "$services_pid" 2>/dev/null; wait "$services_pid" 2>/dev/null; rm -rf "$services_work"' EXIT
    for _ in $(seq 100); do
        [[ -s "$services_work/url" ]] && break
        kill -0 "$services_pid" 2>/dev/null || { echo "$name: the services server did not start" >&2; exit 1; }
        sleep 0.1
    done
    [[ -s "$services_work/url" ]] || { echo "$name: the services server did not start in 10 s" >&2; exit 1; }
    services_url="$(cat "$services_work/url")"
}
