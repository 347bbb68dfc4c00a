#!/bin/bash
# quillmere-cli connect: connections that cannot be made, and bad arguments.
source "$(dirname "$0")/lib.sh"
CLOSED_PORT=$(free_port)  # nothing listens there

for protocol in telnet ssh ssl; do
  run "$protocol: refused port" "$protocol" 127.0.0.1 "$CLOSED_PORT" --expect x
  check 3 '' "127\.0\.0\.1:$CLOSED_PORT: Connection refused"
done

run "name that does not resolve" telnet no-such-host.invalid 23 --timeout 30 --expect x
check 3 '' 'no-such-host\.invalid:23: Host not found'

# A server whose protocol-1 identification line would retitle and clear the user's
# terminal: the line is refused and its controls reach stderr only as escapes.
RAW_PORT=$(free_port)
python3 - "$RAW_PORT" "$WORK/raw-ready" <<'PY' &
import socket, sys
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", int(sys.argv[1])))
listener.listen(1)
open(sys.argv[2], "w").close()
listener.settimeout(60)
client, _ = listener.accept()
client.sendall(b"SSH-1.5-\x1b]0;pwned\x07\x1b[2J\r\n")
client.settimeout(30)
client.recv(1)  # until the client hangs up
PY
STOPS+=("kill $!")
for _ in $(seq 50); do [ -e "$WORK/raw-ready" ] && break; sleep 0.1; done
run "protocol 1 line with controls" ssh 127.0.0.1 "$RAW_PORT" --known-hosts "$WORK/known_hosts" --expect x
check 3 '' 'unsupported protocol:SSH-1\.5-\\x1b\]0;pwned\\x07\\x1b\[2J$'
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' <<<"$OUT$ERR" && fail "a control byte reached the user's terminal"

for args in "gopher 127.0.0.1 23" "telnet 127.0.0.1 0" "telnet 127.0.0.1 70000" "telnet 127.0.0.1" \
            "telnet 127.0.0.1 23 --lang latin1" "telnet 127.0.0.1 23 --send" "telnet 127.0.0.1 23 --send \\q" \
            "telnet 127.0.0.1 23 --timeout 0" "telnet 127.0.0.1 23 --format json" "telnet 127.0.0.1 23 --bogus" \
            "ssh 127.0.0.1 22 --password-file $WORK/missing" "ssl 127.0.0.1 23 --ca-file $WORK/password"; do
  # shellcheck disable=SC2086
  run "bad arguments: $args" $args
  check 2 '' '^quillmere-cli connect: '
done

finish
