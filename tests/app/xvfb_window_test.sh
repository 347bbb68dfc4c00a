#!/bin/bash
# The real quillmere under Xvfb, driven with xdotool: connect through the dialog to a
# loopback Big5 BBS, type a command and read its output back from the screen (Select
# All + Copy), check the window title, the tab caption, the history item of the
# Connect menu and the settings written at close. Keeps a screenshot of the window.
#   xvfb_window_test.sh PATH-TO-quillmere SCREENSHOT.png
set -uo pipefail
BINARY=${1:?usage: $0 PATH-TO-quillmere SCREENSHOT.png}
SHOT=${2:?usage: $0 PATH-TO-quillmere SCREENSHOT.png}
source "$(dirname "$0")/window_session.sh"
WORK=$(mktemp -d /tmp/quill-window.XXXXXX)
trap 'ws_stop_all; rm -rf "$WORK"' EXIT

ws_start_xvfb "$WORK" || exit 1
ws_start_peer "$WORK" || exit 1
ws_start_quillmere "$BINARY" "$WORK" || exit 1
# The start loads no image-format plugin: its pictures are PNGs Qt reads itself.
check "no image-format plugin at start" "$(grep -c '/imageformats/' "/proc/$QM_PID/maps")" 0
check "window title" "$(xdotool getwindowname "$QM_WINDOW")" "QuillmereTelnet ver:1.0.5"
check "first tab caption" "$(tab_caption)" "Not Connect"

ws_connect_dialog "$PEER_PORT" || exit 1
for _ in $(seq 50); do screen_text | grep -q '請輸入指令' && break; sleep 0.2; done
TEXT=$(screen_text)
check "Big5 screen shown" "$(grep -c '鵝毛筆電子佈告欄' <<<"$TEXT")" 1
check "tab caption after connecting" "$(tab_caption)" "127.0.0.1"
# A Telnet page never loads the TLS library (loading it slows the start).
check "TLS library not loaded" "$(grep -cE '/tls/|libssl' "/proc/$QM_PID/maps")" 0

ws_focus "$QM_WINDOW"
xdotool type --delay 40 "hello"
xdotool key Return
for _ in $(seq 50); do grep -qx hello "$WORK/lines" 2>/dev/null && break; sleep 0.1; done
check "command reached the host" "$(grep -v '^(connected)$' "$WORK/lines" 2>/dev/null)" "hello"
sleep 0.5  # the answer painted, before any selection
ws_screenshot "$QM_WINDOW" "$SHOT"
check "screenshot kept" "$(identify -format '%m %w' "$SHOT" 2>/dev/null)" "PNG $(xdotool getwindowgeometry "$QM_WINDOW" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
check "command output on the screen" "$(screen_text | grep -c '執行指令「hello」：完成')" 1

# The Connect menu lists the connection as item 1; choosing it opens a second tab.
ws_menu "$QM_WINDOW" alt+c 1
for _ in $(seq 50); do [ "$(grep -c '^(connected)$' "$WORK/lines")" = 2 ] && break; sleep 0.1; done
check "history item connects a second tab" "$(grep -c '^(connected)$' "$WORK/lines")" 2
check "second tab caption" "$(tab_caption)" "127.0.0.1"

# Exit: both sessions announce their disconnect; the settings are written.
ws_menu "$QM_WINDOW" alt+c x
boxes=0
for _ in 1 2; do
  box=$(ws_window '^QuillmereTelnet$') || break
  ws_focus "$box"
  xdotool key Return
  boxes=$((boxes + 1))
  sleep 0.5
done
check "disconnect messages at close" "$boxes" 2
for _ in $(seq 50); do alive "$QM_PID" || break; sleep 0.1; done
check "program ended" "$(alive "$QM_PID" && echo running || echo ended)" "ended"

INI="$WORK/config/Quillmere/QuillmereTelnet.ini"
setting() {  # the value of a Chinese-named setting (the file escapes names as %UXXXX)
  python3 - "$INI" "$1" <<'PY'
import re, sys
for line in open(sys.argv[1], encoding="utf-8"):
    key, _, value = line.rstrip("\n").partition("=")
    key = re.sub(r"%U([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), key)
    if key == sys.argv[2]:
        print(value.strip('"'))
PY
}
check "history entry saved" "$(setting 主機地址1)" "Telnet>127.0.0.1:$PEER_PORT(ansi,Big5)"
check "history size written at first start" "$(setting 歷史數目)" "4"
check "window top saved" "$(setting 視窗位置“上”)" "0"
check "window left saved" "$(setting 視窗位置“左”)" "0"

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$WORK/quillmere.log"; exit 1; }
echo "all checks passed"
