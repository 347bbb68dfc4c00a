#!/bin/bash
# Staying logged in, against the real PTT BBS of ../shared/bbs and the real keyring:
# connect --site logs in by itself with the password from the keyring, answers the
# duplicate-login question as the site says, types a refused password once, connects
# again after its per-connection server is killed and returns to the board, spaces its
# attempts as the backoff says while the server is away, and sends the anti-idle text to
# a recording host of our own only while nothing is typed.
source "$(dirname "$0")/keyring.sh"
BBS=${QM_BBS_DIR:-$(cd "$(dirname "$0")/../../../.." && pwd)/shared/bbs}
[ -x "$BBS/start.sh" ] || { echo "SKIP: no test BBS at $BBS (../shared/bbs beside the source tree)"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "SKIP: the test BBS needs root"; exit 77; }
source "$(dirname "$0")/lib.sh"
start_keyring

source "$(dirname "$0")/../connect/test_bbs.sh"
start_test_bbs
printf 'test1234\n' >"$WORK/bbs-password"
printf 'not-the-password\n' >"$WORK/wrong-password"
BBS_URL=telnet://127.0.0.1:$PORT
rm -f "$BBSHOME/home/t/tester/logins.bad"

# session_pid: the per-connection mbbsd of the one tester session (a child of the listener).
session_pid() {
  local listener
  listener=$(cat "$BBSHOME"/run/mbbsd."$PORT".*.pid)
  ps -o pid=,args= --ppid "$listener" | awk '/: tester/ {print $1}'
}
# await_session: until a tester session started after the last in_background is logged
# in (at most 10 s); sessions of earlier runs that linger do not count.
await_session() {
  local wait pid
  for wait in $(seq 100); do
    for pid in $(session_pid); do
      grep -qx "$pid" <<<"$PRIOR" || return 0
    done
    sleep 0.1
  done
  return 1
}
# no_session: until the tester sessions of earlier runs have ended (at most 5 s).
no_session() {
  local wait
  for wait in $(seq 50); do [ -z "$(session_pid)" ] && return 0; sleep 0.1; done
}
# in_background NAME ARGS...: connect ARGS in the background, stderr lines time-stamped.
in_background() {
  local name=$1
  shift
  no_session
  PRIOR=$(session_pid)
  "$CLI" connect "$@" >"$WORK/$name.out" 2> >(while IFS= read -r line; do
    printf '%s %s\n' "$(date +%s.%N)" "$line"; done >"$WORK/$name.err") &
  BACKGROUND=$!
}
# joined NAME: waits for the background run; OUT, ERR and RC as run sets them.
joined() {
  wait "$BACKGROUND"
  RC=$?
  sleep 0.2  # the time-stamping reader drains
  OUT=$(cat "$WORK/$1.out")
  ERR=$(cut -d' ' -f2- "$WORK/$1.err")
}

sites "a site with the password in the keyring" add bbs "$BBS_URL" --user tester --password-file "$WORK/bbs-password" \
  --reconnect on
check 0
sites "the same account, kicking other logins, never reconnected" add kick "$BBS_URL" --user tester \
  --password-file "$WORK/bbs-password" --dup-login kick
check 0
sites "the same account, never reconnected" add once "$BBS_URL" --user tester --password-file "$WORK/bbs-password"
check 0

run "auto-login reaches the main menu with nothing typed" --site bbs --expect 主功能表
check 0 '【主功能表】'
no_secret_under test1234 "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

NAME="a dropped session logs in again and returns to the board"
in_background drop --site bbs --expect 主功能表 --send s --send 'SYSOP\r' --expect '看板《SYSOP》' --wait 5 \
  --expect '看板《SYSOP》'
await_session && sleep 1.5
victim=$(session_pid | grep -vxF "$PRIOR" | head -1)
[ -n "$victim" ] && kill "$victim"
joined drop
# The last --expect sees only a screen drawn after the reconnect.
check 0 '^.*看板《SYSOP》' '^reconnecting: try 1 in 2 s$'
[ "$(grep -c '^reconnecting:' <<<"$ERR")" = 1 ] || fail "one reconnect wanted"

# second_login HOW SITE STATUS [STDERR]: a second login of tester through SITE while a
# first one (site once) waits; the first ends with STATUS.
second_login() {
  in_background first --site once --expect 主功能表 --wait 10
  # The host names the process after the user once the password is taken, but it
  # records the login (which the second one is checked against) only after its
  # welcome screens: give the first login time to reach its main menu.
  await_session && sleep 3
  run "a second login $1" --site "$2" --expect 主功能表
  check 0 '【主功能表】'
  NAME="the first login after a second one $1"
  joined first
  check "$3" '' "${4:-}"
}
second_login "keeping the other" bbs 0
second_login "kicking the other" kick 1 'closed during --wait'

NAME="a server away for 10 s: attempts spaced as the backoff says, then logged in"
in_background away --site bbs --expect 主功能表 --wait 1 --expect 主功能表
await_session && sleep 0.5
bash "$BBS/stop.sh" "$BBSHOME" >/dev/null
sleep 10
start_test_bbs_server "$PORT" >/dev/null || fail "the BBS did not start again"
joined away
check 0 '【主功能表】' '^reconnecting: try 3 in '
# Each attempt after the first follows the one before by its announced delay, 2 s
# doubling, each within the jitter of 20 % (plus the refused connection's own time).
awk '$2 == "reconnecting:" { if (n++) printf "try %d after %.2f s\n", $4 - 1, $1 - t; t = $1 }' "$WORK/away.err" \
  >"$WORK/delays"
echo "announced: $(grep -o 'try .*' "$WORK/away.err" | paste -sd ';'); measured: $(paste -sd ';' "$WORK/delays")"
awk -v name="$NAME" '{ want = 2 ^ $2; if ($4 < 0.8 * want || $4 > 1.2 * want + 0.3) bad = bad " " $0 }
  END { if (NR < 2 || bad != "") { print "FAIL: " name ": delays" bad; exit 1 } }' "$WORK/delays" ||
  failures=$((failures + 1))

sites "a site with a wrong password" add wrong "$BBS_URL" --user tester --password-file "$WORK/wrong-password" \
  --reconnect on
check 0
run "a refused password is typed once and never retried" --site wrong --wait 4
check 0 '' '^quillmere-cli connect: Auto-login stopped: the host refused the password'
[ "$(grep -c 'Auto-login stopped' <<<"$ERR")" = 1 ] || fail "one stop notice wanted"
grep -q '^reconnecting' <<<"$ERR" && fail "reconnected after a refused password"
[ "$(wc -l <"$BBSHOME/home/t/tester/logins.bad")" = 1 ] || fail "the host saw $(wc -l <"$BBSHOME/home/t/tester/logins.bad") wrong passwords"
rm -f "$BBSHOME/home/t/tester/logins.bad"

# A host that greets, then records every byte it receives with its time.
REC_PORT=$(free_port)
start_raw_host "$REC_PORT" 'recording host\r\n' record "$WORK/recorded"
sites "a site with anti-idle every 2 s" add rec "telnet://127.0.0.1:$REC_PORT" --anti-idle 2
check 0
NAME="anti-idle: sent every interval while idle, never while keys are typed"
run "$NAME" --site rec --send a --wait 1 --send b --wait 1 --send c --wait 1 --send d --wait 1 --send e --wait 5
check 0
# Keys a..e at 0..4 s, then Ctrl+L Ctrl+L at about 6 s and 8 s, and nothing else.
awk -v name="$NAME" '
  $2 == "65" { typedAt = $1 }
  $2 == "0c" { n++; if (!typedAt || $1 < typedAt + 1.9) early = 1 }
  END { if (n != 4 || early) { print "FAIL: " name ": " n " anti-idle bytes" (early ? ", some while typing" : ""); exit 1 } }
' "$WORK/recorded" || { failures=$((failures + 1)); cat "$WORK/recorded"; }
echo "anti-idle bytes at: $(awk '$2 == "0c" {print $1}' "$WORK/recorded" | paste -sd ' ')"

finish
