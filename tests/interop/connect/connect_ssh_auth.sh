#!/bin/bash
# quillmere-cli connect ssh logging in to OpenSSH's sshd without a password file: key files
# made with ssh-keygen now (ed25519, ECDSA, RSA; plain and under a passphrase), the keys of
# an ssh-agent this test starts, and keyboard-interactive through PAM.
source "$(dirname "$0")/lib.sh"
need_root "sshd (it checks passwords through PAM and /etc/shadow)"
ensure_test_user
# The user's own ~/.ssh must not take part: the default key files are looked up under $HOME.
export HOME="$WORK/home"
mkdir -p "$HOME"
unset SSH_AUTH_SOCK

# sshd reads authorized_keys as the test user: the folder must be open to it.
KEYS="$WORK/keys"
mkdir -p "$KEYS" && chmod 755 "$WORK" "$KEYS"
PASSPHRASE='open sesame 7'
printf '%s\n' "$PASSPHRASE" >"$WORK/passphrase"
for key in ed25519: ecdsa:256 rsa:3072; do   # type:bits (no bits: the type has one size)
  type=${key%%:*} bits=${key#*:}
  ssh-keygen -q -t "$type" ${bits:+-b "$bits"} -N '' -C "plain-$type" -f "$KEYS/plain_$type"
  ssh-keygen -q -t "$type" ${bits:+-b "$bits"} -N "$PASSPHRASE" -C "locked-$type" -f "$KEYS/locked_$type"
  cat "$KEYS/plain_$type.pub" "$KEYS/locked_$type.pub" >>"$KEYS/authorized_keys"
done
ssh-keygen -q -t ed25519 -N '' -f "$KEYS/agent_only"
cat "$KEYS/agent_only.pub" >>"$KEYS/authorized_keys"
ssh-keygen -q -t ed25519 -N '' -f "$KEYS/stranger"   # not authorised anywhere
chmod 644 "$KEYS/authorized_keys"

PORT=$(free_port)
SSHD_EXTRA="PubkeyAuthentication yes
AuthorizedKeysFile $KEYS/authorized_keys
UsePAM yes
KbdInteractiveAuthentication yes
PasswordAuthentication no" start_server sshd_peer.sh "$WORK/sshd" modern "$PORT" "$WORK/sshd"
COMMON=(ssh 127.0.0.1 "$PORT" --user "$USER_NAME" --known-hosts "$WORK/known_hosts" --accept-new-host-key)
LOG="$WORK/sshd/sshd.log"

# accepted_key TYPE: sshd logged a public-key login with a key of TYPE since the last call.
LOG_SEEN=0
accepted_key() {
  local new
  new=$(tail -n +$((LOG_SEEN + 1)) "$LOG")
  LOG_SEEN=$(wc -l <"$LOG")
  grep -q "Accepted publickey for $USER_NAME .* $1 " <<<"$new" || fail "sshd logged no $1 public-key login"
}

for type in ed25519 ecdsa rsa; do
  algorithm=$(case $type in ed25519) echo ED25519 ;; ecdsa) echo ECDSA ;; rsa) echo RSA ;; esac)
  run "$type key file without a passphrase" "${COMMON[@]}" --no-agent --identity "$KEYS/plain_$type" \
    --expect '$ ' --send 'echo key-$((6*7))\r' --expect 'key-42'
  check 0 '^key-42$'
  accepted_key "$algorithm"
  run "$type key file with --passphrase-file" "${COMMON[@]}" --no-agent --identity "$KEYS/locked_$type" \
    --passphrase-file "$WORK/passphrase" --expect '$ '
  check 0
  accepted_key "$algorithm"
done

run "passphrase asked in the terminal, masked; a wrong one asked again" "${COMMON[@]}" --no-agent \
  --identity "$KEYS/locked_ed25519" --expect 'passphrase for ' --send 'not it\r' --expect 'wrong passphrase' \
  --send "$PASSPHRASE\r" --expect '$ '
check 0 "passphrase for .*locked_ed25519:\*{6}"
[ "$RC" = 0 ] && grep -qF "$PASSPHRASE" <<<"$OUT" && fail "the passphrase was shown"

run "an unauthorised key is passed over for the next one" "${COMMON[@]}" --no-agent \
  --identity "$KEYS/stranger" --identity "$KEYS/plain_ed25519" --expect '$ '
check 0

mkdir -p "$HOME/.ssh" && cp "$KEYS/plain_ecdsa" "$HOME/.ssh/id_ecdsa"
run "default key file ~/.ssh/id_ecdsa" "${COMMON[@]}" --no-agent --expect '$ '
check 0
accepted_key ECDSA
rm -rf "$HOME/.ssh"

# The agent is started here and stopped by its process id.
export SSH_AUTH_SOCK="$WORK/agent.sock"
ssh-agent -D -a "$SSH_AUTH_SOCK" >/dev/null 2>&1 &
AGENT=$!
STOPS+=("kill $AGENT")
for _ in $(seq 50); do [ -S "$SSH_AUTH_SOCK" ] && break; sleep 0.1; done
ssh-add -q "$KEYS/agent_only" "$KEYS/plain_rsa" 2>/dev/null || fail "ssh-add failed"
run "agent keys: ed25519" "${COMMON[@]}" --expect '$ ' --send 'echo agent-$((6*7))\r' --expect 'agent-42'
check 0 '^agent-42$'
accepted_key ED25519
ssh-add -q -d "$KEYS/agent_only.pub" 2>/dev/null
# OpenSSH 9.2 refuses SHA-1 ssh-rsa signatures: the login shows rsa-sha2-* was used.
run "agent keys: RSA signs with SHA-2" "${COMMON[@]}" --expect '$ '
check 0
accepted_key RSA
run "--no-agent leaves the agent out" "${COMMON[@]}" --no-agent --expect 'Password:' --send "$PASSWORD\r" \
  --expect '$ '
check 0 '^Password: \*{14}' 
kill "$AGENT" 2>/dev/null
unset SSH_AUTH_SOCK

run "keyboard-interactive: the question asked in the terminal, the answer masked" "${COMMON[@]}" --no-agent \
  --expect 'Password:' --send "$PASSWORD\r" --expect '$ ' --send 'echo kbd-$((6*7))\r' --expect 'kbd-42'
check 0 '^Password: \*{14}'
[ "$RC" = 0 ] && grep -qF "$PASSWORD" <<<"$OUT" && fail "the keyboard-interactive answer was shown"
grep -q "Accepted keyboard-interactive/pam for $USER_NAME" "$LOG" || fail "sshd logged no keyboard-interactive login"

finish
