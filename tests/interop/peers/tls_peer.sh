#!/bin/bash
# A TLS echo server on 127.0.0.1 with a test certificate authority made at start.
#   tls_peer.sh start PORT DIR [NAME]   NAME is the host name the server certificate is
#                                       issued for (default localhost, with 127.0.0.1);
#                                       the authority's certificate is DIR/ca.pem
#   tls_peer.sh stop DIR
# Each connection gets the line "TLS echo ready", then its own bytes back.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/peer_process.sh"
source "$here/test_ca.sh"
usage="usage: tls_peer.sh start PORT DIR [NAME] | stop DIR"

case "${1:-}" in
start)
  port=${2:?$usage}; dir=${3:?$usage}; name=${4:-localhost}
  mkdir -p "$dir" && chmod 700 "$dir"
  make_certificates "$dir" "$name" >"$dir/openssl.log" 2>&1 || { cat "$dir/openssl.log" >&2; exit 1; }
  printf '#!/bin/sh\nprintf "TLS echo ready\\r\\n"\nexec cat\n' >"$dir/echo.sh"
  chmod +x "$dir/echo.sh"
  start_peer "$dir/tls.pid" "$dir/tls.log" "listening on" \
    socat -d -d OPENSSL-LISTEN:"$port",bind=127.0.0.1,reuseaddr,fork,cert="$dir/server.pem",key="$dir/server.key",verify=0 \
    EXEC:"$dir/echo.sh"
  ;;
stop)
  dir=${2:?$usage}
  stop_peer "$dir/tls.pid"
  ;;
*) echo "$usage" >&2; exit 2 ;;
esac
