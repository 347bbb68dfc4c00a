#!/bin/bash
# paramiko SSH echo server (paramiko_peer.py) on 127.0.0.1.
#   paramiko_peer.sh start PORT DIR [ARGS for paramiko_peer.py]   prints its process id
#   paramiko_peer.sh stop DIR
# The host keys (DSA; ed25519, ECDSA and RSA for --defaults) are generated in DIR once
# and reused while DIR lives.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/peer_process.sh"
usage="usage: paramiko_peer.sh start PORT DIR [ARGS] | stop DIR"

case "${1:-}" in
start)
  port=${2:?$usage}; dir=${3:?$usage}; shift 3
  mkdir -p "$dir" && chmod 700 "$dir"
  [ -f "$dir/host_dsa_key" ] || ssh-keygen -q -t dsa -m PEM -N '' -f "$dir/host_dsa_key"
  [ -f "$dir/host_ed25519_key" ] || ssh-keygen -q -t ed25519 -N '' -f "$dir/host_ed25519_key"
  [ -f "$dir/host_ecdsa_key" ] || ssh-keygen -q -t ecdsa -m PEM -N '' -f "$dir/host_ecdsa_key"
  [ -f "$dir/host_rsa_key" ] || ssh-keygen -q -t rsa -b 3072 -m PEM -N '' -f "$dir/host_rsa_key"
  # Debian's python3 carries paramiko; another python3 on PATH may not.
  start_peer "$dir/peer.pid" "$dir/peer.log" "^listening" \
    /usr/bin/python3 "$here/paramiko_peer.py" --port "$port" --host-key "$dir/host_dsa_key" "$@"
  ;;
stop)
  dir=${2:?$usage}
  stop_peer "$dir/peer.pid"
  ;;
*) echo "$usage" >&2; exit 2 ;;
esac
