#!/bin/bash
# A site's page against the real BBS (../shared/bbs) and a real keyring (a D-Bus
# session of its own with gnome-keyring-daemon): `quillmere --site bbs` logs in as
# tester with the password `quillmere-cli sites add` stored, with no key typed; the
# per-connection mbbsd killed, the page shows the reconnect notice over the last screen
# and logs in again by itself; with the server gone, Esc cancels the waiting reconnect.
# The password is in no file under the temporary HOME. Keeps a screenshot of the notice.
#   site_login_xvfb.sh PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png
set -uo pipefail
QM=${1:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png}
CLI=${2:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png}
SHOT=${3:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli SCREENSHOT.png}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/bbs_window.sh" Xvfb xdotool
source "$HERE/../sites/keyring.sh"  # a D-Bus session of its own
source "$HERE/../../app/window_session.sh"
WORK=$(mktemp -d /tmp/quill-site-login.XXXXXX)
take_test_bbs
STOPS=()
trap 'ws_stop_all; for stop in "${STOPS[@]}"; do eval "$stop" >/dev/null 2>&1; done; bash "$BBS/stop.sh" "$BBSHOME" >/dev/null 2>&1; rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
start_keyring

bash "$BBS/build.sh" "$BBSHOME" >"$WORK/build.log" 2>&1 || { echo "FAIL: the BBS did not build"; tail "$WORK/build.log"; exit 1; }
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start_test_bbs_server "$PORT" >"$WORK/bbs.log" 2>&1 || { echo "FAIL: the BBS did not start"; cat "$WORK/bbs.log"; exit 1; }
rm -f "$BBSHOME/home/t/tester/logins.bad"
PASSWORD=test1234
printf '%s\n' "$PASSWORD" >"$WORK/password"
"$CLI" sites add bbs "telnet://127.0.0.1:$PORT" --user tester --password-file "$WORK/password" --reconnect on \
  || { echo "FAIL: sites add"; exit 1; }
rm -f "$WORK/password"

# The per-connection mbbsd of the logged-in tester (a child of the listener, titled
# with the user).
session_pid() {
  ps -o pid=,args= --ppid "$(cat "$BBSHOME"/run/mbbsd."$PORT".*.pid 2>/dev/null | head -1)" 2>/dev/null |
    awk '/: tester/ {print $1}'
}
# wait_screen TEXT: until the page's text holds TEXT (at most 15 s).
wait_screen() {
  for _ in $(seq 75); do screen_text | grep -q "$1" && return 0; sleep 0.2; done
  return 1
}

ws_start_xvfb "$WORK" || exit 1
ws_start_quillmere "$QM" "$WORK" --site bbs || exit 1
wait_screen '【主功能表】'
check "logged in with the keyring's password, no key typed" "$(screen_text | grep -c '【主功能表】')" 1
check "the page is named after the site" "$(tab_caption)" "bbs"

# A click drops the selection the screen reads left, so that the picture shows the screen.
ws_focus "$QM_WINDOW"
xdotool mousemove --window "$QM_WINDOW" 300 200 click 1
sleep 0.3
first=$(session_pid)
kill "$first"
sleep 0.4
ws_screenshot "$QM_WINDOW" "$SHOT"
for _ in $(seq 100); do again=$(session_pid); [ -n "$again" ] && [ "$again" != "$first" ] && break; sleep 0.1; done
check "logged in again by itself after the drop" "$([ -n "$again" ] && [ "$again" != "$first" ] && echo yes)" yes

# The server gone: the page waits to reconnect; Esc cancels it for good.
bash "$BBS/stop.sh" "$BBSHOME" >/dev/null 2>&1
sleep 1
ws_focus "$QM_WINDOW"
xdotool key Escape
start_test_bbs_server "$PORT" >>"$WORK/bbs.log" 2>&1 || { echo "FAIL: the BBS did not start again"; exit 1; }
sleep 5
check "no attempt after Esc" "$(ps -o pid= --ppid "$(cat "$BBSHOME"/run/mbbsd."$PORT".*.pid)" | wc -l)" 0

if grep -rlF -- "$PASSWORD" "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$WORK/quillmere.log" 2>/dev/null; then
  check "the password in no file" found none
else
  check "the password in no file" none none
fi
[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$WORK/quillmere.log"; exit 1; }
echo "all checks passed"
