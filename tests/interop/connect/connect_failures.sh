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
start_raw_host "$RAW_PORT" 'SSH-1.5-\x1b]0;pwned\x07\x1b[2J\r\n' hold
run "protocol 1 line with controls" ssh 127.0.0.1 "$RAW_PORT" --known-hosts "$WORK/known_hosts" --expect x
check 3 '' 'unsupported protocol:SSH-1\.5-\\x1b\]0;pwned\\x07\\x1b\[2J$'
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' <<<"$OUT$ERR" && fail "a control byte reached the user's terminal"

# The host's last words stay on the printed screen, and a session that ends before it
# is established is a failure, not a success.
RAW_PORT=$(free_port)
start_raw_host "$RAW_PORT" 'Login incorrect\r\n' close
run "host's last words kept" telnet 127.0.0.1 "$RAW_PORT" --expect 'never shown'
check 1 '^Login incorrect$' "closed before 'never shown' appeared"

RAW_PORT=$(free_port)
start_raw_host "$RAW_PORT" 'Login incorrect\r\n' close
run "no steps: the first output establishes a Telnet session" telnet 127.0.0.1 "$RAW_PORT"
check 0 '^Login incorrect$'

RAW_PORT=$(free_port)
start_raw_host "$RAW_PORT" '' close
run "no steps: closed before any output" telnet 127.0.0.1 "$RAW_PORT"
check 3 '' 'closed before the host sent anything'

RAW_PORT=$(free_port)
start_raw_host "$RAW_PORT" '' hold
run "no steps: silent host" telnet 127.0.0.1 "$RAW_PORT" --timeout 1
check 3 '' 'nothing from the host within 1 s'

# Telnet negotiation alone is no session: something must reach the screen.
# negotiation_case NAME BYTES close|hold STATUS [REGEX-ON-STDERR]
negotiation_case() {
  RAW_PORT=$(free_port)
  start_raw_host "$RAW_PORT" "$2" "$3"
  run "$1" telnet 127.0.0.1 "$RAW_PORT" --timeout 1
  check "$4" '' "${5:-}"
}
negotiation_case "no steps: only negotiation, then closed" '\xff\xfd\x18\xff\xfb\x01' close 3 \
  'only Telnet negotiation, nothing to show, before it closed the connection'
negotiation_case "no steps: only negotiation, then silence" '\xff\xfd\x18\xff\xfb\x01' hold 3 \
  'only Telnet negotiation, nothing to show, within 1 s'
negotiation_case "no steps: negotiation and a screen-changing control" '\xff\xfd\x18\x1b[2J' close 0

RAW_PORT=$(free_port)
start_raw_host "$RAW_PORT" 'SSH-2.0-Silent\r\n' hold
run "no steps: SSH handshake that never finishes" ssh 127.0.0.1 "$RAW_PORT" --known-hosts "$WORK/known_hosts" \
  --timeout 1
check 3 '' 'SSH shell did not open within 1 s'

for args in "gopher 127.0.0.1 23" "telnet 127.0.0.1 0" "telnet 127.0.0.1 70000" "telnet 127.0.0.1" \
            "telnet 127.0.0.1 23 --lang latin1" "telnet 127.0.0.1 23 --send" "telnet 127.0.0.1 23 --send \\q" \
            "telnet 127.0.0.1 23 --timeout 0" "telnet 127.0.0.1 23 --format json" "telnet 127.0.0.1 23 --bogus" \
            "ssh 127.0.0.1 22 --password-file $WORK/missing" "ssl 127.0.0.1 23 --ca-file $WORK/password"; do
  # shellcheck disable=SC2086
  run "bad arguments: $args" $args
  check 2 '' '^quillmere-cli connect: '
done

finish
