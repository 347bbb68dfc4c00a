#!/bin/bash
# inetutils telnetd with /bin/login on 127.0.0.1, one server process per connection.
# telnetd is inetd-style (it talks on fd 0/1), so socat accepts and hands it the socket.
#   telnet_peer.sh start PORT DIR     prints the listener's process id
#   telnet_peer.sh stop DIR           stops the listener and every server it started
# Needs root: telnetd allocates ptys and runs login.
set -euo pipefail

stop_tree() {  # a process and its descendants, by process id only
  local kid
  for kid in $(ps -o pid= --ppid "$1" 2>/dev/null || true); do stop_tree "$kid"; done
  kill "$1" 2>/dev/null || true
}

case "${1:?usage: telnet_peer.sh start PORT DIR | stop DIR}" in
start)
  PORT=${2:?port}; DIR=${3:?dir}
  [ "$(id -u)" = 0 ] || { echo "telnet_peer.sh: needs root" >&2; exit 1; }
  mkdir -p "$DIR"
  # nofork: the forked socat child execs telnetd with the TCP socket itself as fd 0/1.
  socat TCP-LISTEN:"$PORT",bind=127.0.0.1,reuseaddr,fork EXEC:"/usr/sbin/telnetd -h",nofork \
    >"$DIR/telnet_peer.log" 2>&1 </dev/null &
  PID=$!
  echo "$PID" >"$DIR/telnet_peer.pid"
  for _ in $(seq 1 50); do  # up to 5 s
    ss -ltnH "sport = :$PORT" | grep -q "127.0.0.1:$PORT" && { echo "$PID"; exit 0; }
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$DIR/telnet_peer.log" >&2
  stop_tree "$PID"
  echo "telnet_peer.sh: telnetd did not start on port $PORT" >&2
  exit 1
  ;;
stop)
  DIR=${2:?dir}
  [ -f "$DIR/telnet_peer.pid" ] || exit 0
  PID=$(cat "$DIR/telnet_peer.pid")
  stop_tree "$PID"
  for _ in $(seq 1 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$PID" 2>/dev/null && kill -9 "$PID"
  rm -f "$DIR/telnet_peer.pid"
  ;;
*) echo "telnet_peer.sh: unknown command $1" >&2; exit 2 ;;
esac
