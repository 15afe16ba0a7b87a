#!/usr/bin/env bash
# Plays the demo as a person would: tools/run_client.sh under Xvfb in a 1280x720 window,
# driven by xdotool through the main page, the captains, a whole match (the bonus pick
# and the placement screen's exit), back to the main page and its settings. Screenshots
# of every stop go to OUT_DIR; it fails on any [ERROR] line of the client's log (beyond
# those matched by --allow-error) and on a stop whose page should show the top bar but
# shows none. --frame-stats FILE keeps the client's frame statistics of the run.
#
#   tools/play_through.sh OUT_DIR [--allow-error REGEX] [--frame-stats FILE]
#
# Needs xvfb-run, xdotool and ffmpeg (x11grab), and the binaries in build/default.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: tools/play_through.sh OUT_DIR [--allow-error REGEX] [--frame-stats FILE]}
shift
allow='^$'
stats=()
while [ $# -gt 0 ]; do
  case "$1" in
    --allow-error) allow=$2; shift 2 ;;
    --frame-stats) stats=(--frame-stats "$(realpath -m "$2")"); shift 2 ;;
    *) echo "play_through: bad argument $1" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ -z "${PLAY_THROUGH_INSIDE:-}" ]; then
  PLAY_THROUGH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$out" --allow-error "$allow" ${stats[@]+"${stats[@]}"}
fi

log=$out/client.log
export SDL_AUDIODRIVER=dummy
tools/run_client.sh --no-build --size 1280x720 ${stats[@]+"${stats[@]}"} >"$log" 2>&1 &
client=$!
trap 'kill $client 2>/dev/null || true; wait $client 2>/dev/null || true' EXIT

failures=0
fail() { echo "play_through: $*" >&2; failures=$((failures + 1)); }
shot() { ffmpeg -loglevel error -y -f x11grab -video_size 1280x720 -i "$DISPLAY" -frames:v 1 "$out/$1.png"; }
wait_log() {
  for _ in $(seq 1 "${2:-120}"); do grep -q "$1" "$log" && return 0; sleep 1; done
  fail "no \"$1\" in the log"
  return 1
}
click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; sleep "${3:-2}"; }
# The top bar's settings button (blue, top right) at its place.
pixel() {
  ffmpeg -loglevel error -y -f x11grab -video_size 1280x720 -i "$DISPLAY" -frames:v 1 -f rawvideo -pix_fmt rgb24 \
    "$out/.frame.rgb"
  python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
x, y = int(sys.argv[2]), int(sys.argv[3])
i = (y * 1280 + x) * 3
print(data[i], data[i + 1], data[i + 2])' "$out/.frame.rgb" "$1" "$2"
}
# The top bar's settings button: blue.
top_bar_shown() {
  read -r r g b < <(pixel 1203 46)
  [ "$b" -gt 120 ] && [ "$b" -gt $((r + 40)) ]
}
# The post-match page's "Main menu" button: gold.
post_match_shown() {
  read -r r g b < <(pixel 1030 30)
  [ "$r" -gt 120 ] && [ "$g" -gt 80 ] && [ "$b" -lt 80 ]
}
expect_bar() { top_bar_shown || fail "$1: no top bar"; }

wait_log "Start-up: signed in" 180
sleep 3
shot 01-first-start
click 853 400 3  # "I've played auto battlers before"
shot 02-main
expect_bar "main page"
click 133 280 4  # CAPTAINS
shot 03-captains
xdotool mousemove 950 346; sleep 1.5  # over the trait: its hover window
shot 03-captains-trait
click 268 120 2   # another captain (Vethrisa)
shot 03-captains-other
click 1080 553 4  # SELECT: stores it and shows the main page
expect_bar "main page after captains"
click 1066 613 2  # Play
click 493 593 3   # the play dialog's Play
for i in $(seq -w 1 30); do
  sleep 8
  shot "04-match-$i"
  if post_match_shown; then
    click 1133 46 4  # the post-match page's "Main menu"
    break
  fi
  click 320 340 1  # the bonus round's first card (nothing there otherwise)
  click 640 560 1  # the placement screen's exit
done
sleep 4
shot 05-after-match
expect_bar "main page after the match"
click 1230 46 3  # settings
shot 06-settings

errors=$(grep "\[ERROR\]" "$log" | grep -Ev "$allow" || true)
if [ -n "$errors" ]; then
  fail "error lines in the log:"
  echo "$errors" >&2
fi
rm -f "$out/.frame.rgb"
[ "$failures" = 0 ] && echo "play_through: passed; screenshots in $out"
exit $((failures > 0))
