#!/bin/bash
# Mouse browsing against the real BBS (../shared/bbs) under Xvfb: a site with `--mouse
# on` logs in as guest by its login steps, then clicks alone (no key typed) pass the
# "press any key" stops, open the class list, a class, the WhoAmI board, and go back
# to the main menu by the left margin. Each step is checked on the page's text; the
# picture of the hovered board row is kept.
#   browse_xvfb.sh PATH-TO-quillmere PATH-TO-quillmere-cli HOVER.png
set -uo pipefail
QM=${1:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli HOVER.png}
CLI=${2:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli HOVER.png}
SHOT=${3:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli HOVER.png}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/bbs_window.sh" Xvfb xdotool xwd convert xclip
source "$HERE/../../app/window_session.sh"
WORK=$(mktemp -d /tmp/quill-browse.XXXXXX)
take_test_bbs
trap 'ws_stop_all; bash "$BBS/stop.sh" "$BBSHOME" >/dev/null 2>&1; rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

bash "$BBS/build.sh" "$BBSHOME" >"$WORK/build.log" 2>&1 || { echo "FAIL: the BBS did not build"; tail "$WORK/build.log"; exit 1; }
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start_test_bbs_server "$PORT" >"$WORK/bbs.log" 2>&1 || { echo "FAIL: the BBS did not start"; cat "$WORK/bbs.log"; exit 1; }
"$CLI" sites add bbs "telnet://127.0.0.1:$PORT" --login-steps 'expect:請輸入代號|send:guest\r' --mouse on \
  || { echo "FAIL: sites add"; exit 1; }

# The page's text (Select All, Copy), one screen row a line.
rows() { screen_text | tr -d '\r'; }
# wait_screen TEXT: until the page's text holds TEXT (at most 15 s).
wait_screen() {
  for _ in $(seq 50); do rows | grep -q "$1" && return 0; sleep 0.3; done
  return 1
}
# row_of TEXT: the screen row (from 0) holding TEXT.
row_of() { rows | grep -n -m1 "$1" | cut -d: -f1 | awk '{print $1 - 1}'; }
# The picture without the selection Select All leaves: a right click (no browsing) in
# the middle of the terminal hides it; the pointer goes back to where it was.
picture() {
  local x y
  eval "$(xdotool getmouselocation --shell)"
  x=$X y=$Y
  xdotool mousemove --window "$QM_WINDOW" 320 240 click 3 mousemove "$x" "$y"
  sleep 0.4
  ws_screenshot "$QM_WINDOW" "$1"
}
# at COL ROW: the window point in the middle of that cell.
at() { awk -v c="$1" -v r="$2" -v l="$LEFT" -v t="$TOP" -v w="$CW" -v h="$CH" \
  'BEGIN {printf "%d %d", l + (c + 0.5) * w, t + (r + 0.5) * h}'; }
click_cell() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$QM_WINDOW" $(at "$1" "$2") click 1
  sleep 0.3
}

ws_start_xvfb "$WORK" || exit 1
ws_start_quillmere "$QM" "$WORK" --site bbs || exit 1
ws_focus "$QM_WINDOW"
for _ in $(seq 50); do rows | grep -q '請按任意鍵繼續\|【主功能表】' && break; sleep 0.3; done

# The grid, from the title row of a menu (found once the main menu shows).
LEFT=0 TOP=0 CW=8 CH=16
for _ in $(seq 5); do
  rows | grep -q '【主功能表】' && break
  click_cell 40 12  # "press any key": any cell
  sleep 1
done
check "clicks pass the press-any-key screens to the main menu" "$(rows | grep -c '【主功能表】')" 1
xdotool mousemove --window "$QM_WINDOW" 5 5
picture "$WORK/menu.png"
cp "$WORK/menu.png" "${SHOT%.png}-menu.png"
convert "$WORK/menu.png" "$WORK/menu.ppm"
read -r LEFT TOP CW CH < <(python3 "$HERE/browse_grid.py" "$WORK/menu.ppm") || { echo "FAIL: no grid"; exit 1; }
echo "grid: left $LEFT top $TOP cell ${CW}x$CH"

step() {  # step NAME ROW-TEXT COL EXPECTED-TEXT: clicks the row holding ROW-TEXT at COL
  local row
  row=$(row_of "$2")
  [ -n "$row" ] || { check "$1" "(no row with $2)" "$4"; return; }
  click_cell "$3" "$row"
  wait_screen "$4"
  check "$1" "$(rows | grep -c "$4")" 1
}
step "a click on (C)lass opens the class list" '(C)lass' 30 '【分類看板】'
step "a click on the class opens its board list" '市民廣場' 30 '【看板列表】'
row=$(row_of 'WhoAmI')
# shellcheck disable=SC2046
xdotool mousemove --window "$QM_WINDOW" $(at 30 "$row")
sleep 0.5
picture "$SHOT"
check "hovering sent nothing" "$(rows | grep -c '【看板列表】')" 1
step "a click on WhoAmI opens its article list" 'WhoAmI' 30 '看板《WhoAmI》'
back() {  # back NAME EXPECTED-TEXT: a click in the left margin of row 10
  click_cell 2 10
  wait_screen "$2"
  check "$1" "$(rows | grep -c "$2")" 1
}
back "the left margin goes back to the board list" '【看板列表】'
back "and to the class list" '【分類看板】'
back "and to the main menu" '【主功能表】'

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; rows; cat "$WORK/quillmere.log"; exit 1; }
echo "all checks passed"
