#!/usr/bin/env bash
# Runs every test binary of a build whole, all its tests in one process, as a developer
# runs one by hand: a test that leans on state an earlier test left behind fails here,
# though CTest (one test per process) passes it.
#
#   tools/run_whole_binaries.sh [--jobs N] [BUILD_DIR]     (default: build/default, all cores)
#
# Prints one line per binary and closes with "N passed, N failed" (binaries); the log of a
# failed binary is printed whole.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
build=build/default
while [ $# -gt 0 ]; do
  case "$1" in
    -j | --jobs) jobs=${2:?"--jobs needs a number"}; shift 2 ;;
    *) build=$1; shift ;;
  esac
done
[ -d "$build" ] || { echo "run_whole_binaries: no build folder $build" >&2; exit 2; }
source_dir=$PWD
build=$(cd "$build" && pwd)
logs=$(mktemp -d "${TMPDIR:-/tmp}/skv-whole.XXXXXX")
trap 'rm -rf "$logs"' EXIT
mapfile -t binaries < <(find "$build" -type f -perm -u+x -name 'skv_*_test' | sort)
[ ${#binaries[@]} -gt 0 ] || { echo "run_whole_binaries: no test binaries in $build" >&2; exit 2; }

run_one() {
  local binary=$1 log
  log="$logs/$(basename "$binary").log"
  # The tests run where CTest runs them, with the same environment.
  if (cd "$source_dir" && SKV_SOURCE_DIR="$source_dir" SKV_BINARY_DIR="$build" \
      timeout 1200 "$binary" --gtest_brief=1 >"$log" 2>&1); then
    echo "passed $(basename "$binary")"
  else
    echo "FAILED $(basename "$binary")"
  fi
}
export -f run_one
export logs source_dir build
results=$(printf '%s\n' "${binaries[@]}" | tools/with_keyring.sh xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {})
echo "$results" | sort
failed=$(echo "$results" | grep -c '^FAILED' || true)
passed=$(echo "$results" | grep -c '^passed' || true)
for name in $(echo "$results" | awk '/^FAILED/ {print $2}'); do
  echo "===== $name"
  cat "$logs/$name.log"
done
echo "whole: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
