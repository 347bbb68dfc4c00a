#!/bin/bash
# quillmere-cli connect telnet against inetutils telnetd with /bin/login.
source "$(dirname "$0")/lib.sh"
need_root "telnetd (it runs login and allocates ptys)"
ensure_test_user
PORT=$(free_port)
start_server telnet_peer.sh "$WORK/telnetd" "$PORT" "$WORK/telnetd"
LOGIN=(--expect 'login: ' --send "$USER_NAME\r" --expect 'Password:' --send "$PASSWORD\r" --expect '$ ')

run "login prompt on the screen" telnet 127.0.0.1 "$PORT" --expect 'login: '
check 0 'login:$'

run "terminal type answered" telnet 127.0.0.1 "$PORT" --lang utf8 "${LOGIN[@]}" \
  --send 'echo "T=$TERM"\r' --expect 'T=ansi'
check 0 '^T=ansi$'

# The server sent WILL ECHO: local echo is off. The password (which the host does not
# echo) stays hidden, and a typed command shows once, as the host echoes it.
run "local echo follows WILL ECHO" telnet 127.0.0.1 "$PORT" --lang utf8 "${LOGIN[@]}" \
  --send 'echo xyzzy-marker\r' --expect '$ echo xyzzy-marker' --expect '$ '
check 0 '^Password:$'
[ "$RC" = 0 ] && [ "$(count xyzzy-marker)" != 2 ] && fail "xyzzy-marker shown $(count xyzzy-marker) times, not 2"

# Chinese typed in a UTF-8 session reaches the host intact (8-bit clean, BINARY).
run "UTF-8 typed text arrives intact" telnet 127.0.0.1 "$PORT" --lang utf8 "${LOGIN[@]}" \
  --send 'echo 中文 | od -An -tx1\r' --expect 'e4 b8 ad e6 96 87'
check 0 'e4 b8 ad e6 96 87 0a'

# A typed byte 255 goes out as IAC IAC and telnetd hands the program one byte 255.
run "byte 255 doubled on Telnet" telnet 127.0.0.1 "$PORT" --lang utf8 "${LOGIN[@]}" \
  --send 'echo reading-$((1+1)); od -An -tx1 -N2\r' --expect 'reading-2' --send '\xff\r' --expect 'ff 0a'
check 0 '^ ff 0a$'

finish
