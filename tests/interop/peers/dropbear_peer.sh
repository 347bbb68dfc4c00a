#!/bin/bash
# dropbear (Debian dropbear-bin) on 127.0.0.1, on its own default algorithms.
#   dropbear_peer.sh start PORT DIR   prints the server's process id
#   dropbear_peer.sh stop DIR
# Host keys (ed25519, ECDSA, RSA) are generated in DIR once and reused while DIR lives.
# Password logins need root (dropbear reads /etc/shadow).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/peer_process.sh"
usage="usage: dropbear_peer.sh start PORT DIR | stop DIR"

case "${1:-}" in
start)
  port=${2:?$usage}; dir=${3:?$usage}
  mkdir -p "$dir" && chmod 700 "$dir"
  keys=()
  for type in ed25519 ecdsa rsa; do
    [ -f "$dir/host_$type" ] || dropbearkey -t "$type" -f "$dir/host_$type" >/dev/null 2>&1
    keys+=(-r "$dir/host_$type")
  done
  # -F: foreground, -E: log to stderr, -P: its own pid file in DIR.
  start_peer "$dir/peer.pid" "$dir/peer.log" "Not backgrounding" \
    /usr/sbin/dropbear -F -E -p "127.0.0.1:$port" "${keys[@]}" -P "$dir/dropbear.pid"
  ;;
stop)
  dir=${2:?$usage}
  stop_peer "$dir/peer.pid"
  ;;
*) echo "$usage" >&2; exit 2 ;;
esac
