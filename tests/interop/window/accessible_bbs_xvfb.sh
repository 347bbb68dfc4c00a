#!/bin/bash
# A screen reader's view of the window on the real BBS (../shared/bbs): under Xvfb, a
# D-Bus session of its own and the accessibility bus, a pyatspi script finds the
# terminal in the running window's tree and reads the BBS's login screen from it, and
# reads the Local Echo item's checked state before and after it is toggled.
#   accessible_bbs_xvfb.sh PATH-TO-quillmere PATH-TO-quillmere-cli
set -uo pipefail
QM=${1:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli}
CLI=${2:?usage: $0 PATH-TO-quillmere PATH-TO-quillmere-cli}
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/bbs_window.sh" Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 77; }
# The rest runs in a session bus of its own, with the accessibility bus in it.
if [ -z "${QM_A11Y_BUS:-}" ]; then exec dbus-run-session -- env QM_A11Y_BUS=1 bash "$0" "$@"; fi

source "$HERE/../../app/window_session.sh"
WORK=$(mktemp -d /tmp/quill-a11y-bbs.XXXXXX)
take_test_bbs
trap 'ws_stop_all; bash "$BBS/stop.sh" "$BBSHOME" >/dev/null 2>&1; rm -rf "$WORK"' EXIT
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

/usr/libexec/at-spi-bus-launcher &
WS_PIDS+=($!)
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done

bash "$BBS/build.sh" "$BBSHOME" >"$WORK/build.log" 2>&1 || { echo "FAIL: the BBS did not build"; tail "$WORK/build.log"; exit 1; }
PORT=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
start_test_bbs_server "$PORT" >"$WORK/bbs.log" 2>&1 || { echo "FAIL: the BBS did not start"; cat "$WORK/bbs.log"; exit 1; }
"$CLI" sites add bbs "telnet://127.0.0.1:$PORT" || { echo "FAIL: sites add"; exit 1; }

ws_start_xvfb "$WORK" || exit 1
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
ws_start_quillmere "$QM" "$WORK" --site bbs || exit 1
read_tree() { timeout 20 /usr/bin/python3 "$HERE/read_terminal.py" "Local Echo" 2>&1; }
for _ in $(seq 75); do read_tree >"$WORK/tree" && grep -q '請輸入代號' "$WORK/tree" && break; sleep 0.2; done
cat "$WORK/tree"
check "the terminal reads the BBS's welcome" "$(grep -c '歡迎蒞臨◎PttBBS' "$WORK/tree")" 1
check "the terminal reads the BBS's login prompt" "$(grep -c '請輸入代號，或以 guest 參觀' "$WORK/tree")" 1
check "Local Echo reads as unchecked" "$(grep '^Local Echo:' "$WORK/tree")" \
  "Local Echo: menu item checked=False"
ws_menu "$QM_WINDOW" alt+t Down Down Return  # Cursor Style, Character Set, Local Echo
for _ in $(seq 25); do read_tree | grep -q '^Local Echo: .* checked=True' && break; sleep 0.2; done
check "toggled, Local Echo reads as checked" "$(read_tree | grep '^Local Echo:')" \
  "Local Echo: menu item checked=True"
[ "$failures" = 0 ] || { echo "$failures check(s) failed"; cat "$WORK/quillmere.log"; exit 1; }
echo "all checks passed"
