#!/bin/bash
# quillmere-cli sites add/list/remove/export/import in a temporary config folder, with no
# keyring reachable (no D-Bus session), and connect --site / --wait to a loopback host.
source "$(dirname "$0")/lib.sh"
unset DBUS_SESSION_BUS_ADDRESS
TAB=$'\t'
DEFAULTS="term=ansi${TAB}double-byte-cursor=off${TAB}user=${TAB}post-login=${TAB}login-steps="
DEFAULTS+="${TAB}dup-login=keep${TAB}anti-idle=180"
DEFAULTS+="${TAB}anti-idle-text=${TAB}reconnect=off${TAB}resume=on${TAB}preview=on${TAB}mouse=off${TAB}dim-ids="
DEFAULTS+="${TAB}highlight=${TAB}notify=on${TAB}note=${TAB}origin=${TAB}proxy="

sites "an empty book lists nothing" list
check 0 '^$'

sites "add a site with every setting" add ' 批踢踢 ' telnet://127.0.0.1:2323 --lang uao --term vt100 --user tester \
  --post-login 'q\r' --login-steps 'expect:ID\|帳號|send:me\r|expect:密碼|password' --dup-login kick \
  --anti-idle 0 --anti-idle-text '\x0c' --reconnect on --resume off \
  --double-byte-cursor on --preview off --mouse on --dim-ids 'spam1 spam2' --highlight 'pal\n/^\\d+樓/' --notify off \
  --note 'daily, mostly'
check 0
sites "add a site with the defaults" add Home 'ssh://me@[::1]'
check 0
sites "list: one line a site, in order, every field" list
WANT="批踢踢${TAB}telnet://127.0.0.1:2323${TAB}uao${TAB}term=vt100${TAB}double-byte-cursor=on${TAB}user=tester"
WANT+="${TAB}post-login=q\\r${TAB}login-steps=expect:ID\\|帳號|send:me\\r|expect:密碼|password"
WANT+="${TAB}dup-login=kick${TAB}anti-idle=0${TAB}anti-idle-text=\\x0C${TAB}reconnect=on"
WANT+="${TAB}resume=off${TAB}preview=off${TAB}mouse=on${TAB}dim-ids=spam1 spam2${TAB}highlight=pal\\n/^\\\\d+樓/"
WANT+="${TAB}notify=off${TAB}note=daily, mostly${TAB}origin=${TAB}proxy="$'\n'"Home${TAB}ssh://me@[::1]${TAB}big5${TAB}$DEFAULTS"
if [ "$OUT" = "$WANT" ]; then check 0; else fail "list is not what was added: $(diff <(echo "$WANT") <(echo "$OUT"))"; fi

sites "a name in the book, letter case aside, is refused" add HOME telnet://other
check 1 '' "a site called 'Home' is in the book already \(--replace replaces it\)"
# The new spelling of the name is the keyring's new key: no keyring to move it in.
sites "--replace replaces it in its place" add HOME telnet://other:24 --replace
check 4 '' 'no keyring reachable'
sites "list after the replace" list
check 0 "^HOME${TAB}telnet://other:24${TAB}big5"
[ "$(sed -n 2p <<<"$OUT" | cut -f1)" = HOME ] || fail "the replaced site moved"

for bad in "add x ftp://h|does not start with telnet://, ssh:// or telnets://" \
  "add x telnet://h:99999|the port in 'telnet://h:99999' is not a number from 1 to 65535" \
  "add x telnet://|has no host" "add x ssh://u:pw@h|a password never goes in the address" \
  "add x telnet://h/x|unexpected '/x'" "add x telnet://h --lang big-5|--lang takes big5, uao, gb or utf8" \
  "add x telnet://h --anti-idle 86401|--anti-idle takes seconds from 0 \(off\) to 86400" \
  "add x telnet://h --post-login \\q|unknown escape" \
  "add x telnet://h --login-steps password|--login-steps: step 1 \(password\) does not follow an expect step" \
  "add x telnet://h --reconnect yes|--reconnect takes on or off" \
  "add x telnet://h --highlight /(x/|--highlight: '/\(x/' is not a regular expression" \
  "add x|sites add takes a name and an address" "remove|sites remove takes a site name" \
  "frob|sites takes list, add, remove, export or import" "list --lang gb|a site's settings go with sites add only" \
  "add x telnet://h --password-file $WORK/none|cannot read $WORK/none"; do
  read -ra ARGS <<<"${bad%%|*}"
  sites "bad arguments: ${bad%%|*}" "${ARGS[@]}"
  check 2 '' "${bad#*|}"
done
sites "a name of blanks" add ' ' telnet://h
check 2 '' 'a site needs a name that is not blank'
sites "remove a site that is not there" remove nothere
check 1 '' "no site called 'nothere'"

# Import and export in the book's own form.
sites "export" export "$WORK/export.ini"
check 0
sites "import of names in the book: nothing imported" import "$WORK/export.ini"
check 1 '' "'批踢踢' is in the book already"
grep -q "nothing imported" <<<"$ERR" || fail "no word that nothing was imported"
BEFORE=$("$CLI" sites list)
sites "remove (no keyring to delete its password from: said so)" remove 批踢踢
check 4 '' 'no keyring reachable'
sites "import brings back the removed site after the others" import "$WORK/export.ini" --replace
check 0 'imported 1 site\(s\), replaced 1'
sites "list after the import" list
[ "$(cut -f1 <<<"$OUT" | tr '\n' ' ')" = "HOME 批踢踢 " ] || fail "order after import: $(cut -f1 <<<"$OUT" | tr '\n' ' ')"
[ "$(sort <<<"$OUT")" = "$(sort <<<"$BEFORE")" ] || fail "the imported sites differ from the exported ones"

# No keyring: the site is saved, the password is not, and said so.
printf 'sekrit-pass-42\n' >"$WORK/site-password"
sites "--password-file with no keyring" add withpw telnet://h --password-file "$WORK/site-password"
check 4 '' 'no keyring reachable'
sites "the site is saved all the same" list
check 0 "^withpw${TAB}telnet://h${TAB}"
no_secret_under sekrit-pass-42 "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

# A corrupt book is reported, left byte for byte, and not overwritten.
printf '[General]\nversion=1\n[site1]\nname=x\naddress=gopher://x\n' >"$BOOK"
cp "$BOOK" "$WORK/corrupt-copy"
sites "add to a corrupt book is refused" add y telnet://y
check 1 '' "the site file $BOOK has a group \[site1\] that is not a valid site: .*it was left as it is"
sites "list of a corrupt book is refused" list
check 1 '' "it was left as it is"
run "connect --site with a corrupt book" --site x
check 2 '' "the site file $BOOK"
cmp -s "$BOOK" "$WORK/corrupt-copy" && echo "PASS: the corrupt book is byte for byte as it was" ||
  { NAME="corrupt book untouched" fail "the file changed"; }
rm "$BOOK"

# connect --site takes the address from the book; --wait keeps the session live.
PORT=$(free_port)
sites "add the loopback host" add Loop "telnet://127.0.0.1:$PORT" --lang utf8
start_raw_host "$PORT" 'hello from the host\r\n' hold
START=$(date +%s%N)
run "connect --site, then --wait 2" --site loop --expect 'hello from the host' --wait 2 --send 'x'
ELAPSED_MS=$(( ($(date +%s%N) - START) / 1000000 ))
check 0 '^hello from the host$'
[ "$ELAPSED_MS" -ge 2000 ] || fail "--wait 2 took only $ELAPSED_MS ms"
echo "measured: connect --site with --wait 2 took $ELAPSED_MS ms"
CLOSING_PORT=$(free_port)
sites "add a host that closes" add closing "telnet://127.0.0.1:$CLOSING_PORT"
start_raw_host "$CLOSING_PORT" 'short-lived\r\n' close
run "a close during --wait" --site closing --expect short-lived --wait 30
check 1 '^short-lived$' 'the connection closed during --wait 30'
run "connect --site of an unknown site" --site nothere
check 2 '' "no site called 'nothere' in the site book"
run "connect --site with a host too" --site Loop telnet 127.0.0.1 "$PORT"
check 2 '' 'connect --site takes no protocol, host or port'
run "--wait takes a positive number" --site Loop --wait 0
check 2 '' '--wait takes a positive whole number'

finish
