#!/bin/bash
# SSH client speed against OpenSSH's client, both talking to the legacy sshd on
# loopback with the same algorithms (diffie-hellman-group1-sha1, ssh-dss, 3des-cbc,
# hmac-sha1) and a password:
#   (a) receive 64 MiB of shell output (a pty, as an interactive session has);
#   (b) from launch to the first shell output (connect, key exchange, login, shell).
# Each is timed RUNS times from process launch by the same harness; medians shown.
#   bench/ssh/ssh_vs_openssh.sh [BUILD_DIR] [RUNS]   (BUILD_DIR default build/release)
# Needs root (sshd password login) and the bench client built in BUILD_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build/release}
runs=${2:-5}
client="$build/bench/ssh/ssh_bench_client"
peers="$top/tests/interop/peers"
measure="$here/measure_client.py"
user=quilltest
export SSHPASS=quill-pass-123       # read by sshpass -e and by the bench client
payload_bytes=$((64 * 1024 * 1024))

[ "$(id -u)" = 0 ] || { echo "ssh_vs_openssh.sh: must run as root (sshd password login)" >&2; exit 1; }
[ -x "$client" ] || { echo "ssh_vs_openssh.sh: build $client first" >&2; exit 1; }
bash "$peers/make_test_user.sh" "$user" "$SSHPASS" >/dev/null

work=$(mktemp -d)
chmod 711 "$work"
cleanup() { bash "$peers/sshd_peer.sh" stop "$work/sshd" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bash "$peers/sshd_peer.sh" start legacy "$port" "$work/sshd" >/dev/null

# One line of base64 text: no newline for the pty to expand, nothing for it to eat.
mkdir -m 755 "$work/data"
head -c $((payload_bytes / 4 * 3)) /dev/urandom | base64 -w 0 > "$work/data/payload"
chmod 644 "$work/data/payload"

openssh=(sshpass -e ssh -tt -F /dev/null -p "$port"
  -o KexAlgorithms=diffie-hellman-group1-sha1 -o HostKeyAlgorithms=ssh-dss
  -o Ciphers=3des-cbc -o MACs=hmac-sha1 -o PubkeyAuthentication=no
  -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR
  "$user@127.0.0.1")
handler=("$client" "$port" "$user")

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# time_runs KIND CLIENT... : RUNS timings of one measurement, median on stdout.
time_runs() {
  local kind=$1
  shift
  for _ in $(seq "$runs"); do
    if [ "$kind" = receive ]; then
      "$measure" receive "$payload_bytes" "$@" "cat $work/data/payload"
    else
      "$measure" first-output "$@"
    fi
  done | median
}

echo "runs: $runs, sshd on 127.0.0.1:$port, $(nproc) cores"
handler_receive=$(time_runs receive "${handler[@]}")
openssh_receive=$(time_runs receive "${openssh[@]}")
handler_connect=$(time_runs first-output "${handler[@]}")
openssh_connect=$(time_runs first-output "${openssh[@]}")

awk -v hr="$handler_receive" -v osr="$openssh_receive" -v hc="$handler_connect" \
    -v oc="$openssh_connect" -v mib=$((payload_bytes / 1048576)) 'BEGIN {
  printf "%-30s %10s %10s %8s  %s\n", "median seconds", "handler", "openssh", "ratio", "goal"
  printf "%-30s %10.3f %10.3f %8.2f  %s\n", "receive " mib " MiB", hr, osr, osr / hr, "openssh/handler >= 1.0"
  printf "%-30s %10.3f %10.3f %8.2f  %s\n", "launch to first shell output", hc, oc, hc / oc, "handler/openssh <= 1.2"
  printf "throughput: handler %.2f MiB/s, openssh %.2f MiB/s\n", mib / hr, mib / osr
}'
