#!/bin/bash
# Throughput of a WebSocket session against a Telnet one, same run: quillmere-cli connect
# receives MEGABYTES of UTF-8 BBS lines from a loopback host, directly (telnet) and
# through websockify (ws), until the end marker is on the screen; the median wall time
# of RUNS each, the MB/s and the ratio ws/telnet.
#   bench/transport/ws_vs_telnet.sh [BUILD_DIR] [RUNS] [MEGABYTES]   (default build/release 5 8)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build/release}
runs=${2:-5}
megabytes=${3:-8}
cli="$build/src/cli/quillmere-cli"
[ -x "$cli" ] || { echo "ws_vs_telnet.sh: build $cli first" >&2; exit 1; }
source "$top/tests/interop/peers/peer_process.sh"
work=$(mktemp -d)
cleanup() { stop_peer "$work/host.pid" 2>/dev/null; stop_peer "$work/ws.pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

host_port=$(free_port)
python3 "$here/corpus_host.py" "$host_port" "$megabytes" "$work/ready" &
echo $! >"$work/host.pid"
for _ in $(seq 100); do [ -e "$work/ready" ] && break; sleep 0.1; done
ws_port=$(free_port)
start_peer "$work/ws.pid" "$work/ws.log" "proxying from" websockify "127.0.0.1:$ws_port" "127.0.0.1:$host_port" >/dev/null

# seconds PROTOCOL PORT: one run's wall time.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$cli" connect "$1" 127.0.0.1 "$2" --lang utf8 --timeout 120 --expect END-OF-CORPUS >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

telnet_times=() ws_times=()
for _ in $(seq "$runs"); do  # alternated, so that load on the machine falls on both
  telnet_times+=("$(seconds telnet "$host_port")")
  ws_times+=("$(seconds ws "$ws_port")")
done
telnet=$(printf '%s\n' "${telnet_times[@]}" | median)
ws=$(printf '%s\n' "${ws_times[@]}" | median)
printf 'telnet direct: %.3f s (%.1f MB/s)\n' "$telnet" "$(echo "$megabytes / $telnet" | bc -l)"
printf 'ws via websockify: %.3f s (%.1f MB/s)\n' "$ws" "$(echo "$megabytes / $ws" | bc -l)"
printf 'ratio ws/telnet throughput: %.2f (goal >= 0.9)\n' "$(echo "$telnet / $ws" | bc -l)"
