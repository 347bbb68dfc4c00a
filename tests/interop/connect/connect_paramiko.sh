#!/bin/bash
# quillmere-cli connect ssh against the paramiko echo server (no root needed).
source "$(dirname "$0")/lib.sh"
PORT=$(free_port)
start_server paramiko_peer.sh "$WORK/paramiko" "$PORT" "$WORK/paramiko" --lifetime 120
SSH=(ssh 127.0.0.1 "$PORT" --known-hosts "$WORK/known_hosts" --accept-new-host-key)
AUTH=(--user "$USER_NAME" --password-file "$WORK/password")
READY='paramiko echo peer ready'
printf 'not-the-password\n' >"$WORK/wrong"

run "login with user and password" "${SSH[@]}" "${AUTH[@]}" --expect "$READY"
check 0 "^$READY\$"

# Without steps, success means the shell opened; a refused login is a failure.
run "no steps: success once the shell is open" "${SSH[@]}" "${AUTH[@]}"
check 0
run "no steps: wrong password" "${SSH[@]}" --user "$USER_NAME" --password-file "$WORK/wrong" --timeout 3
check 3 '' 'did not open within 3 s: the login prompt still waits'

# Typed before the login is over: held until the shell opens, then sent in order.
run "text typed ahead of the shell" "${SSH[@]}" "${AUTH[@]}" --send 'seq 3\r' --send 'pty\r' \
  --expect 'END-MARK' --expect 'pty term=vt100'
check 0 '^pty term=vt100 cols=80 rows=24$'

run "prompts for user name and password, wrong password asked again" "${SSH[@]}" \
  --expect 'username:' --send "$USER_NAME\r" --expect 'password:' --send 'bad-pw\r' \
  --expect 'password:' --send "$PASSWORD\r" --expect "$READY"
check 0 '^password:\*\*\*\*\*\*$'
[ "$RC" = 0 ] && [ "$(count 'password:')" != 2 ] && fail "the password prompt was not shown twice"

# Typed Chinese goes out in the session's character set and comes back the same way.
for lang in big5 utf8; do
  run "Chinese typed and echoed in a $lang session" "${SSH[@]}" "${AUTH[@]}" --lang "$lang" \
    --expect "$READY" --send '[中文]' --expect '[中文]'
  check 0 '^\[中文\]$'
done

run "large output shown whole" "${SSH[@]}" "${AUTH[@]}" --expect "$READY" \
  --send 'seq 30000\r' --expect 'END-MARK' --send 'still-open' --expect 'still-open'
check 0 '^30000$'

# The reason is shown in the terminal after the close; the screen printed is the one
# the host left.
run "server's DISCONNECT shown in the terminal" "${SSH[@]}" "${AUTH[@]}" --expect "$READY" \
  --send 'quit\r' --expect 'Server says goodbye'
check 0 '^quit$'

run "server's DISCONNECT reason on stderr" "${SSH[@]}" "${AUTH[@]}" --expect "$READY" --send 'quit\r' \
  --expect 'never shown' --timeout 5
check 1 '^quit$' '^quillmere-cli connect: Disconnected from server for: Server says goodbye$'

run "channel closed by the server, its last words kept" "${SSH[@]}" "${AUTH[@]}" --expect "$READY" \
  --send 'bye\r' --expect 'never shown'
check 1 '^closing channel$' "closed before 'never shown' appeared"

# The host is on file with an ed25519 key; the server offers only its DSS key. Like a
# changed key, that is refused even with --accept-new-host-key, naming the type on file.
ssh-keygen -q -t ed25519 -N '' -f "$WORK/other_ed25519"
printf '[127.0.0.1]:%s %s\n' "$PORT" "$(cut -d' ' -f1,2 "$WORK/other_ed25519.pub")" >"$WORK/other_type_hosts"
cp "$WORK/other_type_hosts" "$WORK/other_type_hosts.before"
run "key of another type than the one on file refused even with --accept-new-host-key" ssh 127.0.0.1 "$PORT" \
  --known-hosts "$WORK/other_type_hosts" --accept-new-host-key "${AUTH[@]}" --expect "$READY"
check 3 '' "127\.0\.0\.1:$PORT is on file with a key of another type \(ssh-ed25519\), but the server offers ssh-dss SHA256:"
cmp -s "$WORK/other_type_hosts" "$WORK/other_type_hosts.before" || fail "the known hosts file was changed"

# A 32 KiB window with 4 KiB packets: a paste far larger than the window arrives
# whole and in order, sent as the server re-opens the window.
SMALL_PORT=$(free_port)
start_server paramiko_peer.sh "$WORK/paramiko-small" "$SMALL_PORT" "$WORK/paramiko-small" --lifetime 120 \
  --small-window
SMALL=(ssh 127.0.0.1 "$SMALL_PORT" --known-hosts "$WORK/known_hosts" --accept-new-host-key "${AUTH[@]}")
PASTE=$(head -c 40000 /dev/zero | tr '\0' 'p')
run "paste beyond a small window arrives whole" "${SMALL[@]}" --expect "$READY" --send "$PASTE"'\r' \
  --expect 'line of'
check 0 '^line of 40000 bytes$'

# A server that stops reading: 32 KiB go into its window, 1 MiB waits in the queue, the
# rest of 1.2 MB is dropped, which the user is told, and the exit status says.
CHUNK=$(head -c 100000 /dev/zero | tr '\0' 'q')
SENDS=()
for i in $(seq 12); do SENDS+=(--send "$CHUNK"); done
run "text beyond the window and the queue is dropped and reported" "${SMALL[@]}" --expect "$READY" \
  --send 'hold\r' --expect 'holding' "${SENDS[@]}"
check 4 '^holding$' 'Typed text beyond 1048576 bytes was dropped: the SSH server is not taking it yet'

# paramiko on its own algorithms (curve25519-sha256@libssh.org, ed25519, aes128-ctr,
# hmac-sha2-256-etm) and its four host keys.
DEFAULTS_PORT=$(free_port)
start_server paramiko_peer.sh "$WORK/paramiko-defaults" "$DEFAULTS_PORT" "$WORK/paramiko-defaults" \
  --lifetime 120 --defaults
run "paramiko on its defaults: login, ed25519 key saved, large output" ssh 127.0.0.1 "$DEFAULTS_PORT" \
  --known-hosts "$WORK/defaults_hosts" --accept-new-host-key "${AUTH[@]}" --expect "$READY" \
  --send 'seq 30000\r' --expect 'END-MARK'
check 0 '^30000$'
grep -q "^\[127.0.0.1\]:$DEFAULTS_PORT ssh-ed25519 " "$WORK/defaults_hosts" || fail "the ed25519 key was not saved"

finish
