#!/bin/bash
# BBS-style SSH logins against paramiko peers: a shared account gets in by "none" or an
# empty password, as the server accepts, with no password prompt; any user the server
# lets in by "none" too.
source "$(dirname "$0")/lib.sh"
SSH=(--known-hosts "$WORK/known_hosts" --accept-new-host-key --no-agent
     --expect 'paramiko echo peer ready')
PEER_LOG=

# peer USER [ARGS]: a paramiko peer logging USER in; PEER_LOG is its log.
peer() {
  PORT=$(free_port)
  local dir="$WORK/peer-$PORT"
  start_server paramiko_peer.sh "$dir" "$PORT" "$dir" --user "$@"
  PEER_LOG=$dir/peer.log
}

while read -r name user how; do
  if [ "$how" = none ]; then peer "$user" --accept-none; else peer "$user" --password ''; fi
  run "$name" ssh 127.0.0.1 "$PORT" --user "$user" "${SSH[@]}"
  check 0 'paramiko echo peer ready'
  grep -q "^$how accepted for $user" "$PEER_LOG" || fail "the peer did not accept $how: $(cat "$PEER_LOG")"
  grep -qi 'password:' <<<"$OUT" && fail "a password prompt was shown"
done <<CASES
bbs-by-none bbs none
bbsu-by-an-empty-password bbsu password
any-user-the-server-lets-in-by-none guest1 none
CASES

peer quilltest
run "an ordinary user with no password is asked for one" ssh 127.0.0.1 "$PORT" --user quilltest --timeout 2 "${SSH[@]}"
check 1 'password:'
grep -q 'password .* for quilltest' "$PEER_LOG" && fail "an empty password was sent for an ordinary user"

finish
