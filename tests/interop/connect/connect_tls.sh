#!/bin/bash
# quillmere-cli connect ssl: real TLS against a server whose certificate comes from a
# test certificate authority (no root needed).
source "$(dirname "$0")/lib.sh"
PORT=$(free_port)
start_server tls_peer.sh "$WORK/tls" "$PORT" "$WORK/tls"
OTHER_PORT=$(free_port)
start_server tls_peer.sh "$WORK/tls-other" "$OTHER_PORT" "$WORK/tls-other" other.example

run "unknown certificate authority refused" ssl 127.0.0.1 "$PORT" --expect 'TLS echo ready'
check 3 '' 'TLS certificate of 127\.0\.0\.1 not accepted: .*issuer'

run "trusted with --ca-file, sends and receives" ssl 127.0.0.1 "$PORT" --ca-file "$WORK/tls/ca.pem" \
  --lang utf8 --expect 'TLS echo ready' --send 'hello 中文\r' --expect 'hello 中文'
check 0 '^hello 中文$'

run "host name checked against the certificate" ssl 127.0.0.1 "$OTHER_PORT" \
  --ca-file "$WORK/tls-other/ca.pem" --expect 'TLS echo ready'
check 3 '' 'not accepted: .*host name'

run "an --expect that never comes times out" ssl localhost "$PORT" --ca-file "$WORK/tls/ca.pem" \
  --timeout 1 --expect 'TLS echo ready' --expect 'never shown'
check 1 '^TLS echo ready$' "timed out after 1 s waiting for 'never shown'"

finish
