#!/bin/bash
# The Site Book in the real quillmere under Xvfb, driven with xdotool: Connect > Site
# Book (Alt+C, B) lists the book of sites.ini, the filter narrows it as the reader
# types, Enter opens the site on a page captioned with its name, with the site's
# character set. Keeps a screenshot of the dialog.
#   xvfb_site_book_test.sh PATH-TO-quillmere SCREENSHOT.png
set -uo pipefail
BINARY=${1:?usage: $0 PATH-TO-quillmere SCREENSHOT.png}
SHOT=${2:?usage: $0 PATH-TO-quillmere SCREENSHOT.png}
source "$(dirname "$0")/window_session.sh"
WORK=$(mktemp -d /tmp/quill-sitebook.XXXXXX)
trap 'ws_stop_all; rm -rf "$WORK"' EXIT

ws_start_xvfb "$WORK" || exit 1
ws_start_peer "$WORK" || exit 1
mkdir -p "$WORK/config/Quillmere"
cat >"$WORK/config/Quillmere/sites.ini" <<INI
[General]
version=1

[site1]
name=Elsewhere
address=telnet://192.0.2.1

[site2]
name=Quill BBS
address=telnet://127.0.0.1:$PEER_PORT
note=the loopback board
INI
ws_start_quillmere "$BINARY" "$WORK" || exit 1

ws_menu "$QM_WINDOW" alt+c b
DIALOG=$(ws_window '^Site Book$') || { echo "FAIL: no Site Book dialog"; cat "$WORK/quillmere.log"; exit 1; }
ws_focus "$DIALOG"
xdotool type --delay 40 "loopback"  # the filter has the focus; the note matches
sleep 0.3
ws_screenshot "$DIALOG" "$SHOT"
check "dialog screenshot kept" "$(identify -format '%m' "$SHOT" 2>/dev/null)" "PNG"
xdotool key Return
for _ in $(seq 50); do grep -q '^(connected)$' "$WORK/lines" 2>/dev/null && break; sleep 0.1; done
check "Enter connects the site" "$(grep -c '^(connected)$' "$WORK/lines" 2>/dev/null)" 1
for _ in $(seq 50); do screen_text | grep -q '請輸入指令' && break; sleep 0.2; done
check "the site's Big5 screen shown" "$(screen_text | grep -c '鵝毛筆電子佈告欄')" 1
check "the page is named after the site" "$(tab_caption)" "Quill BBS"

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$WORK/quillmere.log"; exit 1; }
echo "all checks passed"
