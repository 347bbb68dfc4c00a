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

for args in "gopher 127.0.0.1 23" "telnet 127.0.0.1 0" "telnet 127.0.0.1 70000" "telnet 127.0.0.1" \
            "telnet 127.0.0.1 23 --lang latin1" "telnet 127.0.0.1 23 --send" "telnet 127.0.0.1 23 --send \\q" \
            "telnet 127.0.0.1 23 --timeout 0" "telnet 127.0.0.1 23 --format json" "telnet 127.0.0.1 23 --bogus" \
            "ssh 127.0.0.1 22 --password-file $WORK/missing" "ssl 127.0.0.1 23 --ca-file $WORK/password"; do
  # shellcheck disable=SC2086
  run "bad arguments: $args" $args
  check 2 '' '^quillmere-cli connect: '
done

finish
