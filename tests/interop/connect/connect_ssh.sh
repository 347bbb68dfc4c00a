#!/bin/bash
# quillmere-cli connect ssh against OpenSSH's sshd: with the legacy algorithms, then on
# its stock defaults.
source "$(dirname "$0")/lib.sh"
need_root "sshd (it checks passwords in /etc/shadow)"
ensure_test_user
PORT=$(free_port)
start_server sshd_peer.sh "$WORK/sshd" legacy "$PORT" "$WORK/sshd"
KNOWN=(--known-hosts "$WORK/known_hosts")
AUTH=(--user "$USER_NAME" --password-file "$WORK/password")

run "new host key refused without --accept-new-host-key" ssh 127.0.0.1 "$PORT" "${KNOWN[@]}" "${AUTH[@]}" \
  --expect '$ '
check 3 '' 'host key of 127\.0\.0\.1:'"$PORT"' is not known: ssh-dss SHA256:'
[ -s "$WORK/known_hosts" ] && fail "the refused key was saved"

# "hi" may be met by the echo of the command line already: the screen shows that much.
run "login with user and password, new key accepted and saved" ssh 127.0.0.1 "$PORT" "${AUTH[@]}" \
  "${KNOWN[@]}" --accept-new-host-key --expect '$ ' --send 'echo hi\r' --expect hi
check 0 '\$ echo hi'
grep -q "^\[127.0.0.1\]:$PORT ssh-dss " "$WORK/known_hosts" || fail "the accepted key was not saved"

run "known key goes on without asking" ssh 127.0.0.1 "$PORT" "${KNOWN[@]}" "${AUTH[@]}" --expect '$ '
check 0 '\$$'

run "user name and password asked in the terminal, wrong password asked again" \
  ssh 127.0.0.1 "$PORT" "${KNOWN[@]}" --lang utf8 --expect 'username:' --send "$USER_NAME\r" \
  --expect 'password:' --send 'wrong\r' --expect 'password:' --send "$PASSWORD\r" --expect '$ '
check 0 '^password:\*\*\*\*\*$'
[ "$RC" = 0 ] && ! grep -q "^username:$USER_NAME$" <<<"$OUT" && fail "the user name was not echoed plainly"

run "user given, password asked" ssh 127.0.0.1 "$PORT" "${KNOWN[@]}" --user "$USER_NAME" \
  --expect 'password:' --send "$PASSWORD\r" --expect '$ ' --send 'echo ok-\x41$((1+1))\r' --expect 'ok-A2'
check 0 '^ok-A2$'

run "Big5 output in a Big5 session" ssh 127.0.0.1 "$PORT" "${KNOWN[@]}" "${AUTH[@]}" --lang big5 \
  --expect '$ ' --send 'printf "[\\244\\244\\244\\345]\\n"\r' --expect '[中文]'
check 0 '^\[中文\]$'

run "UTF-8 output in a UTF-8 session" ssh 127.0.0.1 "$PORT" "${KNOWN[@]}" "${AUTH[@]}" --lang utf8 \
  --expect '$ ' --send 'printf "[\\344\\270\\255\\346\\226\\207]\\n"\r' --expect '[中文]'
check 0 '^\[中文\]$'

# Channel data is never IAC-doubled: od reads the byte 255 and the line end.
run "byte 255 not doubled on SSH" ssh 127.0.0.1 "$PORT" "${KNOWN[@]}" "${AUTH[@]}" --lang utf8 \
  --expect '$ ' --send 'echo reading-$((1+1)); od -An -tx1 -N2\r' --expect 'reading-2' --send '\xff\r' --expect 'ff 0a'
check 0 '^ ff 0a$'

run "large output shown whole, connection stays open" ssh 127.0.0.1 "$PORT" "${KNOWN[@]}" "${AUTH[@]}" \
  --expect '$ ' --send 'seq 1 60000; echo after-$((6*7))\r' --expect 'after-42' --send 'echo still-open\r' \
  --expect 'still-open'
check 0 '^60000$'

# A key on file for this host and port that differs from the server's.
ssh-keygen -q -t dsa -N '' -f "$WORK/other_key"
printf '[127.0.0.1]:%s %s\n' "$PORT" "$(cut -d' ' -f1,2 "$WORK/other_key.pub")" >"$WORK/changed_hosts"
OTHER=$(ssh-keygen -lf "$WORK/other_key.pub" -E sha256 | cut -d' ' -f2)
SERVER=$(ssh-keygen -lf "$WORK/sshd/ssh_host_dsa_key.pub" -E sha256 | cut -d' ' -f2)
run "changed host key refused even with --accept-new-host-key" ssh 127.0.0.1 "$PORT" "${AUTH[@]}" \
  --known-hosts "$WORK/changed_hosts" --accept-new-host-key --expect '$ '
check 3 '' "has changed: the known key is $(literal "$OTHER"), the server offers $(literal "$SERVER")"

# A revoked key is refused whatever the options, also beside a line that trusts it, and
# nothing is added to the file.
printf '@revoked * %s\n[127.0.0.1]:%s %s\n' "$(cut -d' ' -f1,2 "$WORK/sshd/ssh_host_dsa_key.pub")" "$PORT" \
  "$(cut -d' ' -f1,2 "$WORK/sshd/ssh_host_dsa_key.pub")" >"$WORK/revoked_hosts"
cp "$WORK/revoked_hosts" "$WORK/revoked_hosts.before"
run "revoked host key refused even with --accept-new-host-key" ssh 127.0.0.1 "$PORT" "${AUTH[@]}" \
  --known-hosts "$WORK/revoked_hosts" --accept-new-host-key
check 3 '' "Host key $(literal "$SERVER") of 127\.0\.0\.1:$PORT is revoked"
cmp -s "$WORK/revoked_hosts" "$WORK/revoked_hosts.before" || fail "the known hosts file was changed"

run "no steps: wrong password is a failure" ssh 127.0.0.1 "$PORT" "${KNOWN[@]}" --user "$USER_NAME" \
  --password-file "$WORK/known_hosts" --timeout 5
check 3 '' 'login prompt still waits'

MODERN_PORT=$(free_port)
start_server sshd_peer.sh "$WORK/sshd-modern" modern "$MODERN_PORT" "$WORK/sshd-modern"
run "stock sshd: password login, ed25519 key saved" ssh 127.0.0.1 "$MODERN_PORT" "${AUTH[@]}" \
  --known-hosts "$WORK/modern_hosts" --accept-new-host-key --expect '$ ' --send 'echo modern-$((6*7))\r' \
  --expect 'modern-42'
check 0 '^modern-42$'
grep -q "^\[127.0.0.1\]:$MODERN_PORT ssh-ed25519 " "$WORK/modern_hosts" || fail "the ed25519 key was not saved"

# On file with an RSA key, the server offering only ed25519: refused, naming the type.
ssh-keygen -q -t rsa -b 2048 -N '' -f "$WORK/other_rsa"
printf '[127.0.0.1]:%s %s\n' "$MODERN_PORT" "$(cut -d' ' -f1,2 "$WORK/other_rsa.pub")" >"$WORK/rsa_hosts"
run "ed25519 key of a host on file with RSA refused even with --accept-new-host-key" ssh 127.0.0.1 \
  "$MODERN_PORT" "${AUTH[@]}" --known-hosts "$WORK/rsa_hosts" --accept-new-host-key --expect '$ '
check 3 '' 'is on file with a key of another type \(ssh-rsa\), but the server offers ssh-ed25519 SHA256:'
[ "$(wc -l <"$WORK/rsa_hosts")" = 1 ] || fail "the ed25519 key was saved"

# A server with none of the client's key exchanges: a failed connection, with the reason.
ODD_PORT=$(free_port)
SSHD_EXTRA='KexAlgorithms sntrup761x25519-sha512@openssh.com' \
  start_server sshd_peer.sh "$WORK/sshd-odd" modern "$ODD_PORT" "$WORK/sshd-odd"
run "no common algorithm fails the connection" ssh 127.0.0.1 "$ODD_PORT" "${KNOWN[@]}" "${AUTH[@]}" \
  --accept-new-host-key --expect '$ '
check 3 '' 'no common key exchange; server offers: sntrup761x25519-sha512@openssh.com'

finish
