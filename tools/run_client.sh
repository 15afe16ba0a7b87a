#!/usr/bin/env bash
# Installs what is needed, builds the client and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target skarnvald
exec build/default/client/skarnvald "$@"
