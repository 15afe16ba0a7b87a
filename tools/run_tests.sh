#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
#
#   tools/run_tests.sh [--jobs N] [ctest options]
#
# --jobs N (or -j N) sets the build's and the test run's parallel jobs (default: all cores);
# the other options go to ctest (e.g. -L unit, -R Shop).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j | --jobs) jobs=${2:?"--jobs needs a number"}; shift 2 ;;
    -j* ) jobs=${1#-j}; shift ;;
    --jobs=*) jobs=${1#--jobs=}; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
case "$jobs" in '' | *[!0-9]* | 0) echo "run_tests: --jobs takes a positive number, not '$jobs'" >&2; exit 2 ;; esac
tools/install_deps.sh
cmake --preset default -DSKV_WERROR="${SKV_WERROR:-OFF}" >/dev/null
cmake --build --preset default -j"$jobs"
tools/with_keyring.sh ctest --preset default -j"$jobs" "${args[@]}"
