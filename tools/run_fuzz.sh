#!/usr/bin/env bash
# Runs a fuzzer of the fuzzing build (cmake --preset fuzz) on several workers from its
# checked-in corpus (fuzz/corpus/<target>), with leak detection on, and prints the
# executions reached and the crashes found. Exits non-zero when any worker found a crash,
# leak or timeout.
#
#   tools/run_fuzz.sh [--target NAME] [--workers N] [--seconds T] [--dir DIR] [--no-build]
#
# Targets: battle_parser (the default), lobby_message, rest_reply, prefs_file, content.
#
# New inputs go to DIR/corpus (a fresh temporary folder by default), logs and crash
# files to DIR/logs; the checked-in corpus is only read.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

target=battle_parser
workers=8
seconds=600
dir=""
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --target) target=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    *) echo "usage: $0 [--target NAME] [--workers N] [--seconds T] [--dir DIR] [--no-build]" >&2; exit 2 ;;
  esac
done

case "$target" in *[!a-z_]* | "") echo "run_fuzz: no target named '$target'" >&2; exit 2 ;; esac
fuzzer=$root/build/fuzz/fuzz/${target}_fuzz
corpus=$root/fuzz/corpus/$target
[ -d "$corpus" ] || { echo "run_fuzz: no corpus at $corpus" >&2; exit 2; }
if [ "$build" = 1 ]; then
  cmake --preset fuzz -DSKV_WERROR="${SKV_WERROR:-OFF}" >/dev/null
  if ! out=$(cmake --build --preset fuzz -j"${SKV_BUILD_JOBS:-4}" 2>&1); then
    echo "$out" >&2
    exit 1
  fi
fi
[ -x "$fuzzer" ] || { echo "no fuzzer at $fuzzer (cmake --preset fuzz)" >&2; exit 2; }

[ -n "$dir" ] || dir=$(mktemp -d /tmp/skv_fuzz.XXXXXX)
mkdir -p "$dir/corpus" "$dir/logs"

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"

# Workers share what they find through DIR/corpus. Each one lists that whole folder
# whenever it looks for the others' finds, and the folder grows by thousands of files
# a minute: looking every second (the default) costs a worker a fifth of its time.
reload=${SKV_FUZZ_RELOAD:-30}

# The entropic schedule (libFuzzer's default) updates its rare-feature counts for every
# edge an input runs; the libFuzzer of clang 14 searches a list for each one, which took
# half of every execution of the battle parser's inputs.
# The plain schedule runs 1.6 to 2 times as many inputs and reaches more coverage in the
# same time. SKV_FUZZ_ENTROPIC=1 brings the entropic schedule back.
entropic=${SKV_FUZZ_ENTROPIC:-0}

(cd "$dir/logs" &&
  "$fuzzer" -workers="$workers" -jobs="$workers" -max_total_time="$seconds" -reload="$reload" -entropic="$entropic" \
    -print_final_stats=1 -artifact_prefix="$dir/logs/" \
    "$dir/corpus" "$corpus" >"$dir/logs/driver.log" 2>&1) || true

execs=$(cat "$dir"/logs/fuzz-*.log 2>/dev/null | awk '/^stat::number_of_executed_units:/ { s += $2 } END { print s + 0 }')
finished=$(grep -l '^stat::number_of_executed_units:' "$dir"/logs/fuzz-*.log 2>/dev/null | wc -l)
crashes=$(find "$dir/logs" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
echo "$target: workers: $workers, seconds: $seconds, finished: $finished, executions: $execs, crashes: $crashes"
echo "logs: $dir/logs"
[ "$crashes" = 0 ] && [ "$finished" = "$workers" ]
