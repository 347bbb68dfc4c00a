#!/usr/bin/env bash
# End to end: an 8 MB UTF-8 BBS corpus streamed from a loopback Telnet host into the
# session widget's window under Xvfb, timed until the screen showing the end marker has
# been painted, against `xterm -u8 -e cat` of the same bytes in the same Xvfb (timed from
# the start of cat until xterm has answered a device-attributes query sent after the
# bytes, which it does only once it has taken all of them in).
#
# usage: bench/view/window_vs_xterm.sh [BUILD_DIR] [MEGABYTES] [RUNS]
#   RUNS window runs (median reported); xterm runs once, it is far slower.
#   XTERM_FONT: the Xft face xterm draws with (default "Noto Sans Mono CJK TC"); "core"
#   for xterm's own bitmap font, which has no Chinese glyphs.
# Build first: cmake --build build/release --target view_harness
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/release}
megabytes=${2:-8}
runs=${3:-3}
harness="$build/bench/view/view_harness"
[[ -x "$harness" ]] || { echo "build view_harness first" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

python3 "$top/bench/receive/make_corpora.py" "$work" "$megabytes" >/dev/null
marker="QUILL-END-OF-STREAM"
# MEGABYTES of the UTF-8 screens, cut before the escape sequence that crosses the size.
python3 - "$work/bbs-utf8.ans" "$megabytes" "$marker" >"$work/stream" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
size = int(float(sys.argv[2]) * 1048576)
data = data[: data.rfind(b"\x1b[", 0, size)]
sys.stdout.buffer.write(data + b"\x1b[m\r\n" + sys.argv[3].encode() + b"\r\n")
PY
bytes=$(stat -c %s "$work/stream")

display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=$n; break; fi
done
[[ -n "$display" ]] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
export DISPLAY=":$display"
unset QT_QPA_PLATFORM

mbps() { python3 -c "print('%.1f' % ($bytes / 1048576 / $1))"; }

echo "stream: $bytes bytes (bbs-utf8 corpus + end marker), display $DISPLAY"
window_times=()
for run in $(seq "$runs"); do
  python3 "$top/bench/view/serve_once.py" "$work/stream" >"$work/port" &
  server_pid=$!
  for _ in $(seq 50); do [[ -s "$work/port" ]] && break; sleep 0.1; done
  read -r seconds_word seconds paints_word paints < <("$harness" "$(cat "$work/port")" "$marker")
  wait "$server_pid" || true
  echo "run $run window: ${seconds}s $(mbps "$seconds") MB/s, $paints paints"
  window_times+=("$seconds")
done
median=$(printf '%s\n' "${window_times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "window median: ${median}s $(mbps "$median") MB/s"

rm -f "$work/start" "$work/done"
font=(-fa "${XTERM_FONT:-Noto Sans Mono CJK TC}" -fs 12)
[[ "${XTERM_FONT:-}" == core ]] && font=()
# shellcheck disable=SC2016
xterm -u8 "${font[@]}" -geometry 80x24 -e sh -c \
  'date +%s.%N >"$1"; cat "$0"; stty raw -echo; printf "\033[c"; dd bs=1 count=1 >/dev/null 2>&1; date +%s.%N >"$2"' \
  "$work/stream" "$work/start" "$work/done"
xterm_seconds=$(python3 -c "print('%.3f' % ($(cat "$work/done") - $(cat "$work/start")))")
echo "xterm: ${xterm_seconds}s $(mbps "$xterm_seconds") MB/s"
python3 -c "print('window / xterm throughput: %.1fx' % ($xterm_seconds / $median))"
