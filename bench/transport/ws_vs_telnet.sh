#!/bin/bash
# Throughput of a WebSocket session against a Telnet one, same run: quillmere-cli connect
# receives MEGABYTES of UTF-8 BBS lines from a loopback host until the end marker is on
# the screen; the median wall time and client CPU time of RUNS each, the MB/s and the
# ratio ws/telnet.
#   ws:            the same host serving the same bytes as a WebSocket host, pre-framed
#                  (corpus_host.py): both legs cost the host the same, so the ratio is
#                  the client's. This is the goal's figure.
#   ws-websockify: through websockify (Python) in front of the Telnet port, as the
#                  tests reach the BBS; websockify relays every frame in Python, so this
#                  leg also measures websockify.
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
host_ws_port=$(free_port)
python3 "$here/corpus_host.py" "$host_port" "$megabytes" "$work/ready" "$host_ws_port" &
echo $! >"$work/host.pid"
for _ in $(seq 100); do [ -e "$work/ready" ] && break; sleep 0.1; done
ws_port=$(free_port)
start_peer "$work/ws.pid" "$work/ws.log" "proxying from" websockify "127.0.0.1:$ws_port" "127.0.0.1:$host_port" >/dev/null

# measure PROTOCOL PORT: one run's "wall-seconds cpu-seconds" (CPU: user + system of the client).
measure() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f '%U %S' -o "$work/cpu" \
    "$cli" connect "$1" 127.0.0.1 "$2" --lang utf8 --timeout 120 --expect END-OF-CORPUS >/dev/null
  end=$(date +%s.%N)
  echo "$(echo "$end - $start" | bc -l) $(awk '{ print $1 + $2 }' "$work/cpu")"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A wall cpu
legs=(telnet:$host_port ws:$host_ws_port ws-websockify:$ws_port)
for _ in $(seq "$runs"); do  # alternated, so that load on the machine falls on every leg
  for leg in "${legs[@]}"; do
    name=${leg%%:*} port=${leg##*:}
    read -r w c < <(measure "${name%%-*}" "$port")
    wall[$name]+="$w " cpu[$name]+="$c "
  done
done
for leg in "${legs[@]}"; do
  name=${leg%%:*}
  w=$(tr ' ' '\n' <<<"${wall[$name]}" | grep . | median)
  c=$(tr ' ' '\n' <<<"${cpu[$name]}" | grep . | median)
  printf '%-14s %.3f s (%.1f MB/s), client CPU %.2f s\n' "$name:" "$w" "$(echo "$megabytes / $w" | bc -l)" "$c"
  eval "median_${name//-/_}=$w"
done
printf 'ratio ws/telnet throughput: %.2f (goal >= 0.9)\n' "$(echo "$median_telnet / $median_ws" | bc -l)"
printf 'ratio ws-websockify/telnet throughput: %.2f\n' "$(echo "$median_telnet / $median_ws_websockify" | bc -l)"
