#!/bin/bash
# A TLS echo server on 127.0.0.1 with a test certificate authority made at start.
#   tls_peer.sh start PORT DIR [NAME]   NAME is the host name the server certificate is
#                                       issued for (default localhost, plus 127.0.0.1);
#                                       the authority's certificate is DIR/ca.pem
#   tls_peer.sh stop DIR
# Each connection gets the line "TLS echo ready", then its own bytes back.
set -euo pipefail

stop_tree() {  # a process and its descendants, by process id only
  local kid
  for kid in $(ps -o pid= --ppid "$1" 2>/dev/null || true); do stop_tree "$kid"; done
  kill "$1" 2>/dev/null || true
}

case "${1:?usage: tls_peer.sh start PORT DIR [NAME] | stop DIR}" in
start)
  PORT=${2:?port}; DIR=${3:?dir}; NAME=${4:-localhost}
  mkdir -p "$DIR"
  if [ "$NAME" = localhost ]; then SAN="DNS:localhost,IP:127.0.0.1"; else SAN="DNS:$NAME"; fi
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quillmere Test CA" \
    -keyout "$DIR/ca.key" -out "$DIR/ca.pem" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
    2>"$DIR/openssl.log"
  openssl req -newkey rsa:2048 -nodes -subj "/CN=$NAME" \
    -keyout "$DIR/server.key" -out "$DIR/server.csr" 2>>"$DIR/openssl.log"
  printf 'subjectAltName=%s\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n' "$SAN" >"$DIR/server.ext"
  openssl x509 -req -in "$DIR/server.csr" -CA "$DIR/ca.pem" -CAkey "$DIR/ca.key" -CAcreateserial \
    -days 2 -extfile "$DIR/server.ext" -out "$DIR/server.pem" 2>>"$DIR/openssl.log"
  printf '#!/bin/sh\nprintf "TLS echo ready\\r\\n"\nexec cat\n' >"$DIR/echo.sh"
  chmod +x "$DIR/echo.sh"
  socat OPENSSL-LISTEN:"$PORT",bind=127.0.0.1,reuseaddr,fork,cert="$DIR/server.pem",key="$DIR/server.key",verify=0 \
    EXEC:"$DIR/echo.sh" >"$DIR/tls_peer.log" 2>&1 </dev/null &
  PID=$!
  echo "$PID" >"$DIR/tls_peer.pid"
  for _ in $(seq 1 50); do  # up to 5 s
    ss -ltnH "sport = :$PORT" | grep -q "127.0.0.1:$PORT" && { echo "$PID"; exit 0; }
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$DIR/tls_peer.log" >&2
  stop_tree "$PID"
  echo "tls_peer.sh: the TLS server did not start on port $PORT" >&2
  exit 1
  ;;
stop)
  DIR=${2:?dir}
  [ -f "$DIR/tls_peer.pid" ] || exit 0
  PID=$(cat "$DIR/tls_peer.pid")
  stop_tree "$PID"
  for _ in $(seq 1 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$PID" 2>/dev/null && kill -9 "$PID"
  rm -f "$DIR/tls_peer.pid"
  ;;
*) echo "tls_peer.sh: unknown command $1" >&2; exit 2 ;;
esac
