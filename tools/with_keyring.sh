#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked gnome-keyring,
# so the credential-store tests talk to a real Secret Service.
set -euo pipefail
if [ "${SKV_IN_KEYRING:-}" = 1 ]; then exec "$@"; fi
home=$(mktemp -d /tmp/skv-keyring.XXXXXX)
trap 'rm -rf "$home"' EXIT
export SKV_KEYRING_HOME="$home"
export SKV_IN_KEYRING=1
quoted=$(printf '%q ' "$@")
HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" \
CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}" \
dbus-run-session -- bash -c "echo skv | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; $quoted"
