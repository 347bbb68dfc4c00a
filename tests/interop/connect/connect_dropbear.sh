#!/bin/bash
# quillmere-cli connect ssh against dropbear on its defaults (curve25519, ed25519,
# chacha20-poly1305, strict key exchange).
source "$(dirname "$0")/lib.sh"
need_root "dropbear (it checks passwords in /etc/shadow)"
ensure_test_user
command -v dropbear >/dev/null || { echo "FAIL: dropbear is not installed (scripts/packages.txt: dropbear-bin)"; exit 1; }
PORT=$(free_port)
start_server dropbear_peer.sh "$WORK/dropbear" "$PORT" "$WORK/dropbear"
AUTH=(--user "$USER_NAME" --password-file "$WORK/password" --no-agent)

run "password login, ed25519 host key saved" ssh 127.0.0.1 "$PORT" "${AUTH[@]}" --known-hosts "$WORK/known_hosts" \
  --accept-new-host-key --expect '$ ' --send 'echo dropbear-$((6*7))\r' --expect 'dropbear-42'
check 0 '^dropbear-42$'
grep -q "^\[127.0.0.1\]:$PORT ssh-ed25519 " "$WORK/known_hosts" || fail "the ed25519 key was not saved"

run "known key, large output whole" ssh 127.0.0.1 "$PORT" "${AUTH[@]}" --known-hosts "$WORK/known_hosts" \
  --expect '$ ' --send 'seq 1 60000; echo after-$((6*7))\r' --expect 'after-42'
check 0 '^60000$'

finish
