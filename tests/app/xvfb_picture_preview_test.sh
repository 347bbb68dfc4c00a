#!/bin/bash
# Picture preview in the real quillmere under Xvfb: a page whose every row is a link to
# a picture on a loopback HTTP server; the pointer resting on it shows the popup beside
# it with the picture, leaving the window hides it. Keeps a screenshot of the popup.
#   xvfb_picture_preview_test.sh PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png
set -uo pipefail
BINARY=${1:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png}
CLI=${2:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png}
SHOT=${3:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png}
source "$(dirname "$0")/window_session.sh"
WORK=$(mktemp -d /tmp/quill-preview.XXXXXX)
trap 'ws_stop_all; rm -rf "$WORK"' EXIT

mkdir -p "$WORK/pictures"
convert -size 200x150 xc:red "$WORK/pictures/red.png"
# 24 rows, each one link reaching column 78 (the query keeps it a picture link).
ROW='http://127.0.0.1:{port}/red.png?'
ROW+=$(printf 'a%.0s' $(seq $((79 - ${#ROW} - 2))))
PAGE=$'\e[2J\e[H'
for _ in $(seq 23); do PAGE+="$ROW"$'\r\n'; done
PAGE+="$ROW"
python3 "$(dirname "$0")/../view/picture_server.py" "$WORK/pictures" "$PAGE" >"$WORK/ports" 2>"$WORK/server.log" &
WS_PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/ports" ] && break; sleep 0.05; done
read -r HTTP_PORT PAGE_PORT <"$WORK/ports" || { echo "the picture server did not start"; cat "$WORK/server.log"; exit 1; }

ws_start_xvfb "$WORK" || exit 1
mkdir -p "$WORK/config"
XDG_CONFIG_HOME="$WORK/config" "$CLI" sites add pictures "telnet://127.0.0.1:$PAGE_PORT" --lang utf8 >/dev/null ||
  { echo "sites add failed"; exit 1; }
ws_start_quillmere "$BINARY" "$WORK" --site pictures || exit 1
sleep 1

read -r WX WY < <(xdotool getwindowgeometry --shell "$QM_WINDOW" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
PX=$((WX + 200)) PY=$((WY + 200))
xdotool mousemove "$PX" "$PY"
sleep 0.1
xdotool mousemove "$((PX + 2))" "$PY"  # a move over the link, then rest
POPUP=$(ws_window '^Picture Preview$') || { echo "FAIL: no popup"; cat "$WORK/quillmere.log"; exit 1; }
sleep 1  # fetched and shown
ws_screenshot "$POPUP" "$SHOT"
read -r PW PH PXX PYY < <(xdotool getwindowgeometry --shell "$POPUP" |
  awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} /^X=/{x=$2} /^Y=/{y=$2} END{print w, h, x, y}')
check "popup holds the picture (and a 1-pixel border)" "${PW}x${PH}" "202x152"
check "popup beside the pointer, below right" "$((PXX > PX && PYY > PY))" 1
check "the picture in it" "$(convert "$SHOT" -format '%[pixel:p{100,75}]' info:)" "srgb(255,0,0)"

xdotool mousemove 1020 760  # off the window
sleep 0.5
check "leaving hides the popup" "$(xdotool search --onlyvisible --name '^Picture Preview$' | wc -l)" 0

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$WORK/quillmere.log"; exit 1; }
echo "all checks passed"
