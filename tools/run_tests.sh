#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh
cmake --preset default -DSKV_WERROR="${SKV_WERROR:-OFF}" >/dev/null
cmake --build --preset default -j"$(nproc)"
tools/with_keyring.sh ctest --preset default -j"$(nproc)" "$@"
