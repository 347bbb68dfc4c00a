#!/bin/bash
# Site passwords through the real Secret Service: a D-Bus session of its own with
# gnome-keyring-daemon, a temporary HOME. The password stored by `sites add` is read by
# a fresh process (connect --site logs in to the paramiko SSH peer with it), moves with
# a renamed site, goes with a removed one, and is in no file under HOME or the XDG folders.
source "$(dirname "$0")/keyring.sh"
source "$(dirname "$0")/lib.sh"
start_keyring

PORT=$(free_port)
start_server paramiko_peer.sh "$WORK/paramiko" "$PORT" "$WORK/paramiko" --lifetime 120
SSH=(--known-hosts "$WORK/known_hosts" --accept-new-host-key --timeout 5)
READY='paramiko echo peer ready'

sites "add with --password-file: the password goes to the keyring" add peer \
  "ssh://$USER_NAME@127.0.0.1:$PORT" --password-file "$WORK/password"
check 0
run "a fresh process logs in with the password from the keyring" --site peer "${SSH[@]}" --expect "$READY"
check 0 "^$READY\$"
grep -q "password accepted for $USER_NAME" "$WORK/paramiko/peer.log" || fail "the peer saw no accepted password"

sites "a new spelling of the name moves the password" add PEER "ssh://$USER_NAME@127.0.0.1:$PORT" --replace
check 0
run "the renamed site logs in" --site peer "${SSH[@]}" --expect "$READY"
check 0 "^$READY\$"

no_secret_under "$PASSWORD" "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

sites "remove deletes the password" remove peer
check 0
sites "the same site added again, without a password" add peer "ssh://$USER_NAME@127.0.0.1:$PORT"
check 0
run "no password left in the keyring: the login waits" --site peer "${SSH[@]}"
check 3 '' 'the login prompt still waits'

finish
