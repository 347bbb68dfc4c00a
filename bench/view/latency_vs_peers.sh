#!/usr/bin/env bash
# Key press to the echoed character's pixels on the screen, under one Xvfb, for the
# window and for xterm, mlterm and qterminal against the same loopback Telnet echo host
# (ours: `quillmere --site bench`; the peers run `telnet 127.0.0.1 PORT`). The key goes
# in through XTest and the screen is read back until the echo's blue cell appears
# (bench/view/xpixels.c); median of PRESSES presses each. First the floors: the tool's
# own, a bare X client that fills a cell on each key press (xpixels reference), and Qt's,
# a bare Qt window that does the same (bench/view/qt_reference.cpp). Prints each median
# and ours over the fastest peer's (goal at most 0.5).
#
# usage: bench/view/latency_vs_peers.sh [BUILD_DIR] [PRESSES]
# Environment: XPIXELS_LATENCY, options of `xpixels latency` (e.g. "--getimage", the
# earlier way of reading the screen, or "--poll yield"); TERMINALS, the ones measured
# (default: reference qt-reference quillmere xterm mlterm qterminal).
# Build first: cmake --build build/release --target quillmere quillmere-cli qt_reference
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$top/build/release}")
presses=${2:-50}
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/packages.txt)" >&2; exit 2; }
source "$here/peer_session.sh"
peer_bench_setup "$build" bench/view/qt_reference

declare -A latency
measure() {  # NAME COMMAND...: the terminal started, its first screen awaited, then the presses
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  "$work/xpixels" wait-blue 20 || { echo "$name: no first screen" >&2; exit 1; }
  sleep 1  # past the start: caret shown, fonts loaded
  xdotool mousemove 200 150  # no window manager: keys go to the window under the pointer
  sleep 0.2
  # shellcheck disable=SC2086
  "$work/xpixels" latency ${XPIXELS_LATENCY:-} "$presses" >"$work/$name.latency" || { echo "$name: no echo" >&2; exit 1; }
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -n "${SHOW_PRESSES:-}" ]] && tr "\n" " " <"$work/$name.latency" && echo
  latency[$name]=$(awk '/^median/ {print $2}' "$work/$name.latency")
  echo "latency $name: median ${latency[$name]} ms (min $(grep -v median "$work/$name.latency" | sort -n | head -1), max $(grep -v median "$work/$name.latency" | sort -n | tail -1))"
  sleep 0.3
}
declare -A command=(
  [reference]="$work/xpixels reference"
  [qt-reference]="env QT_QPA_PLATFORM=xcb $build/bench/view/qt_reference"
  [quillmere]="env QT_QPA_PLATFORM=xcb $build/src/app/quillmere --site bench"
  [xterm]="xterm -fa Noto\\ Sans\\ Mono\\ CJK\\ TC -fs 12 -geometry 80x24 -e telnet 127.0.0.1 $ECHO_PORT"
  [mlterm]="mlterm -geometry 80x24 -e telnet 127.0.0.1 $ECHO_PORT"
  [qterminal]="qterminal -e telnet 127.0.0.1 $ECHO_PORT"
)
for name in ${TERMINALS:-reference qt-reference quillmere xterm mlterm qterminal}; do
  eval "measure $name ${command[$name]}"
done
[[ -n "${latency[quillmere]:-}" && -n "${latency[xterm]:-}" && -n "${latency[mlterm]:-}" && -n "${latency[qterminal]:-}" ]] || exit 0
python3 - "${latency[quillmere]}" "${latency[xterm]}" "${latency[mlterm]}" "${latency[qterminal]}" <<'PY'
import sys
ours, *peers = map(float, sys.argv[1:])
names = ["xterm", "mlterm", "qterminal"]
fast = min(range(3), key=lambda i: peers[i])
print("latency: quillmere / fastest peer (%s): %.2fx (goal <= 0.5)" % (names[fast], ours / peers[fast]))
PY
