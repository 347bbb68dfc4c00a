#!/bin/bash
# SSH client speed against OpenSSH's client, both talking to sshd on loopback with
# the same algorithms and a password, timed RUNS times from process launch by the
# same harness; medians shown.
#   legacy: diffie-hellman-group1-sha1, ssh-dss, 3des-cbc, hmac-sha1;
#     (a) receive 64 MiB of shell output, (b) launch to the first shell output.
#   modern: curve25519-sha256 and ssh-ed25519 with
#     (a) receive 256 MiB of shell output under chacha20-poly1305@openssh.com,
#         aes128-gcm@openssh.com and aes256-ctr + hmac-sha2-256-etm@openssh.com,
#     (b) launch to the first shell output (chacha20-poly1305).
# Shell output goes through a pty, as in an interactive session, for both clients.
#   bench/ssh/ssh_vs_openssh.sh [BUILD_DIR] [RUNS] [legacy|modern|both]
#   (BUILD_DIR default build/release, RUNS 5, both)
# Needs root (sshd password login) and the bench client built in BUILD_DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build/release}
runs=${2:-5}
modes=${3:-both}
client="$build/bench/ssh/ssh_bench_client"
peers="$top/tests/interop/peers"
measure="$here/measure_client.py"
user=quilltest
export SSHPASS=quill-pass-123       # read by sshpass -e and by the bench client

[ "$(id -u)" = 0 ] || { echo "ssh_vs_openssh.sh: must run as root (sshd password login)" >&2; exit 1; }
[ -x "$client" ] || { echo "ssh_vs_openssh.sh: build $client first" >&2; exit 1; }
bash "$peers/make_test_user.sh" "$user" "$SSHPASS" >/dev/null

work=$(mktemp -d)
chmod 711 "$work"
cleanup() { bash "$peers/sshd_peer.sh" stop "$work/sshd" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -m 755 "$work/data"

# make_payload BYTES: one line of base64 text (no newline for the pty to expand).
make_payload() {
  head -c $(($1 / 4 * 3)) /dev/urandom | base64 -w 0 > "$work/data/payload"
  chmod 644 "$work/data/payload"
}

# start_sshd MODE [SSHD_EXTRA]: a fresh sshd on a new port, in $port.
start_sshd() {
  bash "$peers/sshd_peer.sh" stop "$work/sshd" 2>/dev/null || true
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  SSHD_EXTRA=${2:-} bash "$peers/sshd_peer.sh" start "$1" "$port" "$work/sshd" >/dev/null
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# time_runs KIND BYTES CLIENT... : RUNS timings of one measurement; the median on
# stdout (receive: the median wall seconds, then the median client CPU seconds).
# The shell's last command ends the session, so that the client ends by itself and
# its CPU time can be read.
time_runs() {
  local kind=$1 bytes=$2 results
  shift 2
  if [ "$kind" != receive ]; then
    for _ in $(seq "$runs"); do "$measure" first-output "$@"; done | median
    return
  fi
  results=$(for _ in $(seq "$runs"); do "$measure" receive "$bytes" "$@" "cat $work/data/payload; exit"; done)
  echo "$(cut -d' ' -f1 <<<"$results" | median) $(cut -d' ' -f2 <<<"$results" | median)"
}

openssh() {
  echo sshpass -e ssh -tt -F /dev/null -p "$port" -o PubkeyAuthentication=no -o StrictHostKeyChecking=no \
    -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR "$@" "$user@127.0.0.1"
}

receive_header() {
  printf "%-44s %7s %7s %8s %8s %6s %7s %7s\n" "$1" "ours s" "ssh s" "ours MB/s" "ssh MB/s" "ssh/us" \
    "ours cpu" "ssh cpu"
}
# receive_row LABEL "OURS-WALL OURS-CPU" "SSH-WALL SSH-CPU" MIB: one line of the receive table.
receive_row() {
  awk -v l="$1" -v ours="$2" -v theirs="$3" -v mib="$4" 'BEGIN {
    split(ours, h, " "); split(theirs, o, " ")
    printf "%-44s %7.3f %7.3f %8.1f %8.1f %6.2f %7.2f %7.2f\n", l, h[1], o[1], mib / h[1], mib / o[1],
      o[1] / h[1], h[2], o[2] }'
}

echo "runs: $runs, $(nproc) cores, OpenSSH: $(ssh -V 2>&1)"
if [ "$modes" = legacy ] || [ "$modes" = both ]; then
  payload_bytes=$((64 * 1024 * 1024))
  make_payload "$payload_bytes"
  start_sshd legacy
  legacy=$(openssh -o KexAlgorithms=diffie-hellman-group1-sha1 -o HostKeyAlgorithms=ssh-dss \
    -o Ciphers=3des-cbc -o MACs=hmac-sha1)
  hr=$(time_runs receive "$payload_bytes" "$client" "$port" "$user")
  osr=$(time_runs receive "$payload_bytes" $legacy)
  hc=$(time_runs first-output 0 "$client" "$port" "$user")
  oc=$(time_runs first-output 0 $legacy)
  echo
  echo "legacy suite (diffie-hellman-group1-sha1, ssh-dss, 3des-cbc, hmac-sha1)"
  receive_header "receive 64 MiB, median (MB = MiB)"
  receive_row "3des-cbc + hmac-sha1" "$hr" "$osr" 64
  awk -v h="$hc" -v o="$oc" 'BEGIN {
    printf "launch to first shell output: ours %.3f s, ssh %.3f s, ours/ssh %.2f (goal <= 1.2)\n", h, o, h / o }'
fi

if [ "$modes" = modern ] || [ "$modes" = both ]; then
  payload_bytes=$((256 * 1024 * 1024))
  make_payload "$payload_bytes"
  kex="KexAlgorithms curve25519-sha256
HostKeyAlgorithms ssh-ed25519"
  echo
  echo "modern: curve25519-sha256, ssh-ed25519; receive 256 MiB through a pty, median (goal ssh/ours >= 1.0)"
  receive_header "cipher + MAC (MB = MiB)"
  for suite in "chacha20-poly1305@openssh.com" "aes128-gcm@openssh.com" \
               "aes256-ctr hmac-sha2-256-etm@openssh.com"; do
    cipher=${suite%% *} mac=${suite#* }
    [ "$mac" = "$suite" ] && mac=""
    # The server offers only this suite, so both clients agree on it.
    start_sshd modern "$kex
Ciphers $cipher${mac:+
MACs $mac}"
    ours=$(time_runs receive "$payload_bytes" "$client" "$port" "$user")
    theirs=$(time_runs receive "$payload_bytes" $(openssh -o KexAlgorithms=curve25519-sha256 \
      -o HostKeyAlgorithms=ssh-ed25519 -c "$cipher" ${mac:+-m "$mac"}))
    receive_row "$cipher${mac:+ + $mac}" "$ours" "$theirs" 256
  done
  start_sshd modern "$kex"
  hc=$(time_runs first-output 0 "$client" "$port" "$user")
  oc=$(time_runs first-output 0 $(openssh -o KexAlgorithms=curve25519-sha256 -o HostKeyAlgorithms=ssh-ed25519))
  echo
  awk -v h="$hc" -v o="$oc" 'BEGIN {
    printf "launch to first shell output (curve25519-sha256, ssh-ed25519, chacha20-poly1305), median:\n"
    printf "  ours %.3f s, ssh %.3f s, ours/ssh %.2f (goal <= 0.8)\n", h, o, h / o }'
fi
