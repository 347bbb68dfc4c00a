#!/usr/bin/env bash
# The window against xterm, mlterm and qterminal under one Xvfb, each showing the same
# stream:
#   launch    from starting the program to the first painted screen of a loopback
#             Telnet host (its top row a blue band, seen by reading the screen's pixels
#             back: bench/view/xpixels.c); ours is `quillmere --site bench`, the peers
#             run `telnet 127.0.0.1 PORT`; median of RUNS. Also Qt's floor: a bare
#             Qt window showing the band (bench/view/qt_reference.cpp).
#   display   an 8 MB UTF-8 BBS corpus, launch excluded: ours from a loopback Telnet
#             host into the session widget's window until the screen with the end
#             marker is painted (view_harness, median of RUNS; its CPU time beside,
#             steadier on a busy machine); each peer `cat`s the
#             same bytes and is timed until it answers a device-attributes query sent
#             after them, which it does only once it has taken them all in,
#             whether or not it has painted them: so ours is also timed to the read
#             that took the marker in ("taken in"). mlterm and qterminal: median of
#             PEER_RUNS (default 3); xterm, a minute a run, once.
# Prints each figure, then launch ours / fastest peer (goal at most 1) and display
# fastest peer / ours (goal at least 10, ours painted), and the display ratio with
# ours taken in.
#
# usage: bench/view/window_vs_peers.sh [BUILD_DIR] [RUNS] [MEGABYTES]
# Build first: cmake --build build/release --target quillmere quillmere-cli view_harness qt_reference
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$top/build/release}")
runs=${2:-5}
megabytes=${3:-8}
peer_runs=${PEER_RUNS:-3}  # one peer's display varies by a third from run to run
source "$here/peer_session.sh"
peer_bench_setup "$build" bench/view/view_harness bench/view/qt_reference

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mbps() { python3 -c "print('%.1f' % ($bytes / 1048576 / $1))"; }

# Launch to the first painted screen.
declare -A launch
launch_times() {  # NAME COMMAND...: RUNS first-paint times, median into launch[NAME]
  local name=$1 times=() seconds
  shift
  for _ in $(seq "$runs"); do
    seconds=$("$work/xpixels" first-paint ${XPIXELS_FIRST_PAINT:-} 20 "$@" 2>/dev/null) || { echo "$name: no first screen" >&2; exit 1; }
    times+=("$seconds")
    sleep 0.3  # the killed window's resources go back to the server
  done
  launch[$name]=$(printf '%s\n' "${times[@]}" | median)
  echo "launch $name: ${launch[$name]} s (runs: ${times[*]})"
}
launch_times quillmere env QT_QPA_PLATFORM=xcb "$build/src/app/quillmere" --site bench
# Qt's floor, not a peer: a bare Qt window showing the blue band, no text, no network.
launch_times qt-reference env QT_QPA_PLATFORM=xcb "$build/bench/view/qt_reference"
launch_times xterm xterm -fa "Noto Sans Mono CJK TC" -fs 12 -geometry 80x24 -e telnet 127.0.0.1 "$ECHO_PORT"
launch_times mlterm mlterm -geometry 80x24 -e telnet 127.0.0.1 "$ECHO_PORT"
launch_times qterminal qterminal -e telnet 127.0.0.1 "$ECHO_PORT"

# 8 MB displayed.
python3 "$top/bench/receive/make_corpora.py" "$work" "$megabytes" >/dev/null
marker="QUILL-END-OF-STREAM"
python3 - "$work/bbs-utf8.ans" "$megabytes" "$marker" >"$work/stream" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
size = int(float(sys.argv[2]) * 1048576)
data = data[: data.rfind(b"\x1b[", 0, size)]
sys.stdout.buffer.write(data + b"\x1b[m\r\n" + sys.argv[3].encode() + b"\r\n")
PY
bytes=$(stat -c %s "$work/stream")
echo "stream: $bytes bytes (bbs-utf8 corpus + end marker)"

window_times=()
taken_times=()
for run in $(seq "$runs"); do
  python3 "$here/serve_once.py" "$work/stream" >"$work/port" &
  server_pid=$!
  for _ in $(seq 50); do [[ -s "$work/port" ]] && break; sleep 0.1; done
  read -r _ seconds _ paints _ cpu _ taken < <(QT_QPA_PLATFORM=xcb "$build/bench/view/view_harness" "$(cat "$work/port")" "$marker")
  wait "$server_pid" || true
  echo "display quillmere run $run: ${seconds} s painted, ${taken} s taken in, $paints paints, ${cpu} s CPU"
  window_times+=("$seconds")
  taken_times+=("$taken")
done
declare -A display
display[quillmere]=$(printf '%s\n' "${window_times[@]}" | median)
taken_in=$(printf '%s\n' "${taken_times[@]}" | median)
echo "display quillmere: ${display[quillmere]} s $(mbps "${display[quillmere]}") MB/s (painted); taken in: $taken_in s"

# shellcheck disable=SC2016
peer_script='date +%s.%N >"$1"; cat "$0"; stty raw -echo; printf "\033[c"; dd bs=1 count=1 >/dev/null 2>&1; date +%s.%N >"$2"'
display_peer() {  # NAME RUNS COMMAND...: the terminal runs peer_script with the stream; median of RUNS
  local name=$1 count=$2 times=() seconds
  shift 2
  for _ in $(seq "$count"); do
    rm -f "$work/start" "$work/done"
    "$@" sh -c "$peer_script" "$work/stream" "$work/start" "$work/done" >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 6000); do [[ -s "$work/done" ]] && break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [[ -s "$work/done" ]] || { echo "$name: no answer within 600 s" >&2; exit 1; }
    seconds=$(python3 -c "print('%.3f' % ($(cat "$work/done") - $(cat "$work/start")))")
    times+=("$seconds")
    sleep 0.3
  done
  display[$name]=$(printf '%s\n' "${times[@]}" | median)
  echo "display $name: ${display[$name]} s $(mbps "${display[$name]}") MB/s (runs: ${times[*]})"
}
# xterm takes about a minute for the stream: once is enough to show it is not the fastest.
display_peer xterm 1 xterm -u8 -fa "Noto Sans Mono CJK TC" -fs 12 -geometry 80x24 -e
display_peer mlterm "$peer_runs" mlterm -geometry 80x24 -e
display_peer qterminal "$peer_runs" qterminal -e

python3 - "${launch[quillmere]}" "${launch[xterm]}" "${launch[mlterm]}" "${launch[qterminal]}" \
  "${display[quillmere]}" "${display[xterm]}" "${display[mlterm]}" "${display[qterminal]}" "$taken_in" \
  "${launch[qt-reference]}" <<'PY'
import sys
ours_launch, *peer_launch = map(float, sys.argv[1:5])
ours_display, *peer_display = map(float, sys.argv[5:9])
ours_taken = float(sys.argv[9])
names = ["xterm", "mlterm", "qterminal"]
fast_launch = min(range(3), key=lambda i: peer_launch[i])
fast_display = min(range(3), key=lambda i: peer_display[i])
print("launch: quillmere / fastest peer (%s): %.2fx (goal <= 1)" % (names[fast_launch], ours_launch / peer_launch[fast_launch]))
print("launch: Qt's floor (a bare Qt window) / fastest peer: %.2fx" % (float(sys.argv[10]) / peer_launch[fast_launch]))
print("display: fastest peer (%s) / quillmere: %.1fx (goal >= 10)" % (names[fast_display], peer_display[fast_display] / ours_display))
print("display, ours timed as the peers are (bytes taken in, last frame not awaited): %.1fx"
      % (peer_display[fast_display] / ours_taken))
PY
