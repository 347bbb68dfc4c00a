#!/usr/bin/env bash
# Makes docs/quillmere-big5.png, the README's picture: the window under Xvfb, connected
# through its dialog to the test suite's loopback Big5 BBS, after one typed command.
#   scripts/readme-screenshot.sh [PATH-TO-quillmere]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$top/build/release/src/app/quillmere}
source "$top/tests/app/window_session.sh"
work=$(mktemp -d /tmp/quill-shot.XXXXXX)
trap 'ws_stop_all; rm -rf "$work"' EXIT
ws_start_xvfb "$work"
ws_start_peer "$work"
ws_start_quillmere "$binary" "$work"
ws_connect_dialog "$PEER_PORT"
ws_focus "$QM_WINDOW"
xdotool type --delay 40 "hello"
xdotool key Return
for _ in $(seq 50); do grep -qx hello "$work/lines" 2>/dev/null && break; sleep 0.1; done
sleep 0.5
mkdir -p "$top/docs"
ws_screenshot "$QM_WINDOW" "$top/docs/quillmere-big5.png"
echo "wrote $top/docs/quillmere-big5.png"
