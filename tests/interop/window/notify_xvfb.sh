#!/bin/bash
# Notifications against the real BBS (../shared/bbs) under Xvfb, in a D-Bus session of
# its own with a notification server of the test's own (notification_server.py):
# `quillmere --site bbs` logs in as tester on the first page, a second page in front
# connects to a loopback peer, SYSOP (quillmere-cli) sends tester an instant message;
# the first page's tab is marked and the server gets the notification. Keeps a
# screenshot of the marked tab.
#   notify_xvfb.sh PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png
set -uo pipefail
QM=${1:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png}
CLI=${2:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png}
SHOT=${3:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/bbs_window.sh" Xvfb xdotool
# Debian's own Python, which has its python3-dbus and python3-gi (another python3 may come first on PATH).
DEBIAN_PYTHON=/usr/bin/python3
"$DEBIAN_PYTHON" -c 'import dbus, gi' 2>/dev/null || { echo "SKIP: python3-dbus and python3-gi are missing"; exit 77; }
source "$HERE/../sites/keyring.sh"  # a D-Bus session of its own
source "$HERE/../../app/window_session.sh"
WORK=$(mktemp -d /tmp/quill-notify.XXXXXX)
take_test_bbs
STOPS=()
trap 'ws_stop_all; for stop in "${STOPS[@]}"; do eval "$stop" >/dev/null 2>&1; done; bash "$BBS/stop.sh" "$BBSHOME" >/dev/null 2>&1; rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
start_keyring
"$DEBIAN_PYTHON" "$HERE/notification_server.py" "$WORK/notes" 2>"$WORK/notes.log" &
STOPS+=("kill $!")
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Notifications 2>/dev/null | grep -q true && break
  sleep 0.1
done

bash "$BBS/build.sh" "$BBSHOME" >"$WORK/build.log" 2>&1 || { echo "FAIL: the BBS did not build"; tail "$WORK/build.log"; exit 1; }
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start_test_bbs_server "$PORT" >"$WORK/bbs.log" 2>&1 || { echo "FAIL: the BBS did not start"; cat "$WORK/bbs.log"; exit 1; }
rm -f "$BBSHOME/home/t/tester/logins.bad"
printf 'test1234\n' >"$WORK/password"
"$CLI" sites add bbs "telnet://127.0.0.1:$PORT" --user tester --password-file "$WORK/password" \
  || { echo "FAIL: sites add"; exit 1; }
rm -f "$WORK/password"

wait_screen() {  # wait_screen TEXT: until the page in front shows TEXT (at most 15 s)
  for _ in $(seq 75); do screen_text | grep -q "$1" && return 0; sleep 0.2; done
  return 1
}

ws_start_xvfb "$WORK" || exit 1
ws_start_peer "$WORK" || exit 1
ws_start_quillmere "$QM" "$WORK" --site bbs || exit 1
wait_screen '【主功能表】' || { echo "FAIL: tester did not log in"; exit 1; }
ws_connect_dialog "$PEER_PORT" || exit 1  # a second page, in front
wait_screen '鵝毛筆電子佈告欄' || { echo "FAIL: the second page did not connect"; exit 1; }

# SYSOP: the user list (Ctrl+U), down to tester, w: the message, Enter, and Y.
"$CLI" connect telnet 127.0.0.1 "$PORT" --timeout 15 --expect '請輸入代號' --send 'SYSOP\r' --expect '密碼' \
  --send 'sysop123\r' --wait 3 --send ' ' --wait 2 --send ' ' --wait 2 --send '\x15' --expect 'tester' \
  --send '\e[B' --wait 1 --send 'w' --wait 1 --send 'hello from SYSOP\r' --wait 1 --send '\r' --wait 2 \
  >"$WORK/sysop.out" 2>&1
for _ in $(seq 50); do [ -s "$WORK/notes" ] && break; sleep 0.1; done
NOTE=$(head -1 "$WORK/notes" 2>/dev/null)
field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])' "$NOTE" "$1" 2>/dev/null; }
check "notification summary: the page" "$(field summary)" "bbs"
check "notification body: the sender and the message" "$(field body)" "SYSOP: hello from SYSOP"
check "notification offers the default action" "$(field actions)" "['default', 'Show']"

ws_screenshot "$QM_WINDOW" "$SHOT"
# The first tab's caption is drawn in the mark's red.
RED=$(convert "$SHOT" -crop 160x24+0+20 txt:- | awk -F'[(),]' 'NR > 1 && $3 > 150 && $4 < 100 && $5 < 100' | wc -l)
check "the first tab is marked red" "$([ "$RED" -gt 10 ] && echo yes || echo "no ($RED red pixels)")" yes
check "the page in front is the peer's" "$(screen_text | grep -c '鵝毛筆電子佈告欄')" 1
# Picked as a reader would: the message's page comes to the front.
dbus-send --session --print-reply --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
  org.quillmere.Test.Invoke "uint32:$(field id)" >/dev/null
sleep 1
check "picking the notification brings its page to the front" "$(screen_text | grep -c '主功能表')" 1

[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$WORK/quillmere.log" "$WORK/sysop.out" "$WORK/notes.log"; exit 1; }
echo "all checks passed"
