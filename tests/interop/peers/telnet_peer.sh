#!/bin/bash
# inetutils telnetd with /bin/login on 127.0.0.1, one server process per connection.
# telnetd is inetd-style (it talks on fd 0/1), so socat accepts and hands it the socket.
#   telnet_peer.sh start PORT DIR     prints the listener's process id
#   telnet_peer.sh stop DIR           stops the listener and every server it started
# Needs root: telnetd allocates ptys and runs login.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/peer_process.sh"
usage="usage: telnet_peer.sh start PORT DIR | stop DIR"

case "${1:-}" in
start)
  port=${2:?$usage}; dir=${3:?$usage}
  [ "$(id -u)" = 0 ] || { echo "telnet_peer.sh: must run as root" >&2; exit 1; }
  mkdir -p "$dir"
  # nofork: socat's per-connection child execs telnetd with the TCP socket as fd 0/1.
  start_peer "$dir/telnet.pid" "$dir/telnet.log" "listening on" \
    socat -d -d TCP-LISTEN:"$port",bind=127.0.0.1,reuseaddr,fork EXEC:"/usr/sbin/telnetd -h",nofork
  ;;
stop)
  dir=${2:?$usage}
  stop_peer "$dir/telnet.pid"
  ;;
*) echo "$usage" >&2; exit 2 ;;
esac
