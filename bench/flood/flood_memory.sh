#!/usr/bin/env bash
# Memory under hostile hosts: each peer of hostile_peer.py floods the client on loopback
# and never reads what the client sends back; the client's peak resident size (VmHWM of
# /proc/PID/status) is sampled for SECONDS or until the client ends by itself.
#
# usage: bench/flood/flood_memory.sh [BUILD_DIR] [SECONDS] [CASE...]
#   cases: telnet-do23 telnet-do31 ssh-global (quillmere-cli connect) and ssh-hostkey (the
#   session with its host-key question left open, bench/flood/host_key_wait); all by default.
# Build first: cmake --build BUILD_DIR --target quillmere-cli host_key_wait
# Goal: every peak under 64 MB, whatever SECONDS is.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/release}
seconds=${2:-20}
shift $(( $# >= 2 ? 2 : $# ))
cases=("$@")
[[ ${#cases[@]} -gt 0 ]] || cases=(telnet-do23 telnet-do31 ssh-global ssh-hostkey)
cli="$build/src/cli/quillmere-cli"
waiter="$build/bench/flood/host_key_wait"
[[ -x "$cli" && -x "$waiter" ]] || { echo "build quillmere-cli and host_key_wait first" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
printf 'bench\n' >"$work/password"

free_port() { /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

kib() { awk -v name="$1:" '$1 == name { print $2 }' "/proc/$2/status" 2>/dev/null || true; }

# run_case CASE: starts the peer and the client, prints one line.
run_case() {
  local name=$1 port peer client peak=0 now start elapsed ended=running
  port=$(free_port)
  /usr/bin/python3 "$top/bench/flood/hostile_peer.py" "$name" "$port" --host-key "$work/host_key" \
    >"$work/peer.out" 2>"$work/peer.err" &
  peer=$!
  pids+=("$peer")
  for _ in $(seq 100); do grep -q listening "$work/peer.out" && break; sleep 0.05; done
  case $name in
    telnet-*) "$cli" connect telnet 127.0.0.1 "$port" --timeout 600 --expect never-shown \
                >/dev/null 2>"$work/client.err" & ;;
    ssh-global) "$cli" connect ssh 127.0.0.1 "$port" --user bench --password-file "$work/password" \
                  --known-hosts "$work/known_hosts" --accept-new-host-key --timeout 600 --expect never-shown \
                  >/dev/null 2>"$work/client.err" & ;;
    ssh-hostkey) : >"$work/empty_hosts"
                 "$waiter" "$port" "$work/empty_hosts" >"$work/client.err" 2>&1 & ;;
  esac
  client=$!
  pids+=("$client")
  start=$(date +%s.%N)
  while true; do
    now=$(kib VmHWM "$client")
    [[ -n "$now" ]] && (( now > peak )) && peak=$now
    elapsed=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')
    if ! kill -0 "$client" 2>/dev/null || [[ -z "$now" ]]; then ended="ended by itself"; break; fi
    awk -v e="$elapsed" -v s="$seconds" 'BEGIN { exit !(e >= s) }' && break
    sleep 0.25
  done
  kill "$client" "$peer" 2>/dev/null || true
  wait "$client" "$peer" 2>/dev/null || true
  printf '%-12s peak %7.1f MB after %5.1f s (%s)%s\n' "$name" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" \
    "$elapsed" "$ended" "$(tail -c 200 "$work/client.err" | tr '\n' ' ' | sed 's/^./; &/')"
}

echo "client: $cli; $seconds s per case"
for name in "${cases[@]}"; do run_case "$name"; done
