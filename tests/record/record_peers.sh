#!/bin/bash
# Recordings against hosts of our own: a Big5 host recorded as UTF-8, a file made by
# asciinema rec played by replay, a recorder killed with SIGKILL leaving a readable
# file, and the password typed at the SSH login prompt kept out of the typed keys.
source "$(dirname "$0")/../interop/connect/lib.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
APP_TESTS=$HERE/../app

# utf8_events FILE CODE: the text of FILE's CODE events, joined; fails unless the file is
# strict UTF-8 asciicast v2.
utf8_events() {
  python3 -c 'import json, sys
lines = open(sys.argv[1], "rb").read().decode("utf-8").splitlines()
assert json.loads(lines[0])["version"] == 2
print("".join(e[2] for e in map(json.loads, lines[1:]) if e[1] == sys.argv[2]), end="")' "$1" "$2"
}

# --- A Big5 host ----------------------------------------------------------------------
python3 "$APP_TESTS/big5_bbs_peer.py" "$WORK/big5-port" "$WORK/big5-lines" &
STOPS+=("kill $!")
for wait in $(seq 50); do [ -s "$WORK/big5-port" ] && break; sleep 0.1; done
run "a Big5 session recorded" telnet 127.0.0.1 "$(cat "$WORK/big5-port")" --lang big5 --record "$WORK/big5.cast" \
  --expect 中文測試頁
check 0 中文測試頁
LIVE=$OUT
NAME="the Big5 recording is UTF-8 without Telnet commands"
if ! text=$(utf8_events "$WORK/big5.cast" o 2>"$WORK/stderr"); then fail "not UTF-8 asciicast: $(tail -1 "$WORK/stderr")"
elif ! grep -q '鵝毛筆電子佈告欄' <<<"$text"; then fail "the screen's Chinese text is missing"
else echo "PASS: $NAME"
fi
run_command replay "the Big5 recording replays to the live screen" --lang gb --format text "$WORK/big5.cast"
[ "$RC" = 0 ] && [ "$OUT" = "$LIVE" ] && echo "PASS: $NAME" || fail "$(diff <(echo "$LIVE") <(echo "$OUT") | head)"

# --- A file made by asciinema rec ------------------------------------------------------
if command -v asciinema >/dev/null; then
  (cd "$WORK" && asciinema rec -q --overwrite -c "printf '\\033[1;33mrecorded \\344\\270\\255\\346\\226\\207\\033[m\\n'" \
    rec.cast </dev/null >/dev/null 2>&1)
  run_command replay "asciinema rec's file plays in replay" --format cells "$WORK/rec.cast"
  check 0 '"code":20013'  # 中, in the cells of a UTF-8 session
  run_command replay "asciinema rec's file as text" --format text "$WORK/rec.cast"
  check 0 '^recorded 中文$'
else
  echo "SKIP: asciinema is not installed (scripts/packages.txt): no asciinema rec file"
fi

# --- A recorder killed with SIGKILL ---------------------------------------------------
# The host writes a numbered line every 50 ms; the recorder is killed after 2.5 s.
KILL_PORT=$(free_port)
python3 - "$KILL_PORT" "$WORK/kill-ready" <<'PY' &
import socket, sys, time
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", int(sys.argv[1])))
listener.listen(1)
open(sys.argv[2], "w").close()
listener.settimeout(30)
client, _ = listener.accept()
try:
    for n in range(400):
        client.sendall(b"\xa4\xa4 line %d\r\n" % n)
        time.sleep(0.05)
except OSError:
    pass
PY
STOPS+=("kill $!")
for wait in $(seq 50); do [ -e "$WORK/kill-ready" ] && break; sleep 0.1; done
"$CLI" connect telnet 127.0.0.1 "$KILL_PORT" --record "$WORK/killed.cast" --wait 60 >/dev/null 2>&1 &
RECORDER=$!
sleep 2.5
kill -KILL "$RECORDER"
wait "$RECORDER" 2>/dev/null
run_command replay "a killed recorder's file replays" --format text "$WORK/killed.cast"
check 0 '^中 line [0-9]+$'
NAME="the killed recorder had written up to its last second"
last=$(python3 -c 'import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")[1:]
print(max(json.loads(l)[0] for l in lines if l.endswith("]")))' "$WORK/killed.cast")
python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) >= 1.4 else 1)' "$last" && echo "PASS: $NAME" ||
  fail "the last event is at $last s"

# --- The SSH login prompt ---------------------------------------------------------------
if [ "$(id -u)" = 0 ] && [ -x /usr/sbin/sshd ]; then
  ensure_test_user
  SSH_PORT=$(free_port)
  start_server sshd_peer.sh "$WORK/sshd" legacy "$SSH_PORT" "$WORK/sshd"
  run "user name and password typed at the login prompt, recorded with the typed keys" \
    ssh 127.0.0.1 "$SSH_PORT" --known-hosts "$WORK/known_hosts" --accept-new-host-key --lang utf8 \
    --record "$WORK/ssh.cast" --record-input --expect 'username:' --send "$USER_NAME\r" \
    --expect 'password:' --send "$PASSWORD\r" --expect '$ ' --send 'echo typed-$((6*7))\r' --expect typed-42
  check 0 'typed-42'
  NAME="the shell's keys recorded, the password not"
  keys=$(utf8_events "$WORK/ssh.cast" i)
  if ! grep -q 'echo typed' <<<"$keys"; then fail "no typed command in the input events: $keys"
  elif grep -qF "$PASSWORD" <<<"$keys"; then fail "the password is in the input events: $keys"
  else echo "PASS: $NAME"
  fi
else
  echo "SKIP: sshd and root needed: no SSH login prompt case"
fi
finish
