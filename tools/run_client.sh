#!/usr/bin/env bash
# Installs what is needed, builds the client and runs it.
#
#   tools/run_client.sh [--no-build] [--jobs N] [client options, see skarnvald --help]
#
# --jobs N sets the build's parallel jobs (default: all cores).
# With an API address (--api-url, SKV_API_URL, or API_URL in the settings file) the client
# runs against it and nothing else is started. Without one it runs against the bundled demo
# server: test_server on loopback playing tools/test_server/testdata/demo.json, its CA
# trusted through SKV_EXTRA_CA_FILE, and the client's data folder and Secret Service private
# to the run (a new device each time; the desktop's own key ring is never touched). The
# server and the key ring stop when the client ends.
# The demo server also has a lobby and a match against computer opponents that follows what
# the player does: Play on the main page queues, finds it and plays it to the finish.
#
# --no-build skips the package check and the build and runs the binaries already built in
# SKV_BUILD_DIR (default build/default). SKV_DEMO_TRAFFIC=FILE keeps the demo server's record
# of every request and frame as JSON lines.
set -euo pipefail
cd "$(dirname "$0")/.."
build_step=1
demo=1
jobs=$(nproc)
args=()
while [ $# -gt 0 ]; do
  arg=$1
  shift
  case "$arg" in
    --no-build) build_step=0 ;;
    --jobs) jobs=${1:?"--jobs needs a number"}; shift ;;
    --jobs=*) jobs=${arg#--jobs=} ;;
    *) args+=("$arg") ;;
  esac
  # --help needs no server either.
  case "$arg" in --api-url | --help | -h) demo=0 ;; esac
done
case "$jobs" in '' | *[!0-9]* | 0) echo "run_client: --jobs takes a positive number, not '$jobs'" >&2; exit 2 ;; esac
[ -n "${SKV_API_URL:-}" ] && demo=0
settings=${SKV_SETTINGS_FILE:-content/settings.json}
if [ "$demo" = 1 ] && [ -r "$settings" ] &&
   python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); sys.exit(0 if isinstance(d, dict) and d.get("API_URL") else 1)' \
     "$settings" 2>/dev/null; then
  demo=0
fi

targets=(skarnvald)
[ "$demo" = 0 ] || targets+=(test_server)
if [ "$build_step" = 1 ]; then
  tools/install_deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default -j"$jobs" --target "${targets[@]}"
fi
build=build/default
[ "$build_step" = 1 ] || build=${SKV_BUILD_DIR:-build/default}
client=$build/client/skarnvald
server=$build/tools/test_server/test_server
needed=("$client")
[ "$demo" = 0 ] || needed+=("$server")
for binary in "${needed[@]}"; do
  [ -x "$binary" ] || { echo "run_client: $binary is not built (run without --no-build)" >&2; exit 1; }
done

if [ "$demo" = 0 ]; then exec "$client" "${args[@]}"; fi

run=$(mktemp -d "${TMPDIR:-/tmp}/skv-demo.XXXXXX")
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$run"
}
trap cleanup EXIT

server_args=(--transcript tools/test_server/testdata/demo.json --info "$run/server.json")
[ -n "${SKV_DEMO_TRAFFIC:-}" ] && server_args+=(--log "$SKV_DEMO_TRAFFIC")
"$server" "${server_args[@]}" >/dev/null &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$run/server.json" ] && break
  kill -0 "$server_pid" 2>/dev/null || { echo "run_client: the demo server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$run/server.json" ] || { echo "run_client: the demo server gave no address within 10 s" >&2; exit 1; }
info() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$run/server.json" "$1"; }
url=$(info https_url)
export SKV_API_URL=$url/api SKV_CONNECTIVITY_CHECK_URL=$url/generate_204
SKV_EXTRA_CA_FILE=$(info ca_file)
export SKV_EXTRA_CA_FILE
# The demo device's preferences and key ring; the display and sound sockets stay as they are.
export XDG_DATA_HOME=$run/data
mkdir -p "$XDG_DATA_HOME" "$run/keyring"
echo "run_client: demo server at $url (pass --api-url to use another server)" >&2

# The client runs in a private D-Bus session with an unlocked gnome-keyring; the session
# (and the key ring with it) ends when the client does. A stop signal to this script is
# passed on to the client, which ends its run cleanly.
dbus-run-session -- bash -c '
  echo skv | gnome-keyring-daemon --unlock --components=secrets --control-directory="$0/keyring" >/dev/null 2>&1
  echo $$ >"$0/client.pid"
  exec "$@"' "$run" "$client" "${args[@]}" &
session_pid=$!
stopping=0
stop_client() { kill -TERM "$(cat "$run/client.pid" 2>/dev/null)" 2>/dev/null || true; }
trap 'stopping=1; stop_client' INT TERM
status=0
while true; do
  wait "$session_pid" && status=0 || status=$?
  kill -0 "$session_pid" 2>/dev/null || break
  # A signal before the client started: ask again until it has.
  if [ "$stopping" = 1 ]; then sleep 0.1; stop_client; fi
done
exit "$status"
