#!/bin/bash
# A session against the real PTT BBS of ../shared/bbs recorded headless: asciinema, the
# real player, reads the recording and gives the same screen as replay; the password
# typed at the host's password prompt is not in it, though the typed keys are.
source "$(dirname "$0")/../interop/connect/lib.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
BBS=${QM_BBS_DIR:-$(cd "$HERE/../../.." && pwd)/shared/bbs}
[ -x "$BBS/start.sh" ] || { echo "SKIP: no test BBS at $BBS (../shared/bbs beside the source tree)"; exit 77; }
need_root "the test BBS"
command -v asciinema >/dev/null || { echo "SKIP: asciinema is not installed (scripts/packages.txt)"; exit 77; }

source "$(dirname "$0")/../interop/connect/test_bbs.sh"
start_test_bbs
rm -f "$BBSHOME/home/t/tester/logins.bad"

CAST=$WORK/s.cast
run "a Big5 login to the main menu, recorded with the typed keys" telnet 127.0.0.1 "$PORT" --lang big5 \
  --record "$CAST" --record-input --expect 請輸入代號 --send 'tester\r' --expect 請輸入您的密碼 --send 'test1234\r' \
  --expect 請按任意鍵繼續 --send ' ' --expect 主功能表
check 0 '【主功能表】'
LIVE=$OUT

NAME="asciinema cat plays the recording"
python3 "$HERE/asciinema_cat.py" "$CAST" >"$WORK/played" 2>"$WORK/stderr"
RC=$? ERR=$(cat "$WORK/stderr") OUT=
[ "$RC" = 0 ] && echo "PASS: $NAME" || fail "asciinema cat failed"

run_command replay "asciinema's output as a UTF-8 byte stream" --lang utf8 --format text "$WORK/played"
PLAYED=$OUT
run_command replay "replay of the recording" --lang big5 --format text "$CAST"
check 0 '【主功能表】'
NAME="the same screen from asciinema and from replay"
[ "$PLAYED" = "$OUT" ] && echo "PASS: $NAME" || fail "asciinema's screen: $(diff <(echo "$PLAYED") <(echo "$OUT") | head -20)"
NAME="the main menu rows as the live session showed them"
menu() { grep -E '【主功能表】|\((A|F|C|M|T|U|X|N|P|G|Q)\)' <<<"$1"; }
[ -n "$(menu "$LIVE")" ] && [ "$(menu "$LIVE")" = "$(menu "$OUT")" ] && echo "PASS: $NAME" ||
  fail "live: $(menu "$LIVE" | head -5)"

NAME="typed keys recorded, the password not"
keys=$(python3 -c 'import json, sys
print("".join(e[2] for e in map(json.loads, open(sys.argv[1], encoding="utf-8").read().splitlines()[1:]) if e[1] == "i"))' "$CAST")
if ! grep -q tester <<<"$keys"; then fail "no typed user id in the input events: $keys"
elif grep -qF test1234 <<<"$keys"; then fail "the password is in the input events: $keys"
else echo "PASS: $NAME"
fi
finish
