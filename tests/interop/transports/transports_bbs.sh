#!/bin/bash
# quillmere-cli connect to the real PTT BBS of ../shared/bbs over WebSocket (websockify,
# ws and wss) and through proxies (danted for SOCKS5, tinyproxy for HTTP CONNECT), for
# Telnet, WebSocket and SSH (OpenSSH sshd); proxies that refuse or reject a password.
source "$(dirname "$0")/lib.sh"
BBS=${QM_BBS_DIR:-$(cd "$(dirname "$0")/../../../.." && pwd)/shared/bbs}
[ -x "$BBS/start.sh" ] || { echo "SKIP: no test BBS at $BBS (../shared/bbs beside the source tree)"; exit 77; }
need_root "the test BBS and sshd"
for tool in websockify danted tinyproxy; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/packages.txt)"; exit 77; }
done
ensure_test_user
source "$PEERS/test_bbs_lock.sh"

take_test_bbs
bash "$BBS/build.sh" "$BBSHOME" >"$WORK/bbs-build.log" 2>&1 || { echo "FAIL: BBS build: $(tail -5 "$WORK/bbs-build.log")"; exit 1; }
BBS_PORT=$(free_port)
STOPS+=("bash '$BBS/stop.sh' '$BBSHOME'")
start_test_bbs_server "$BBS_PORT" >/dev/null || { echo "FAIL: the BBS did not start"; exit 1; }

WS_PORT=$(free_port); start_websockify ws "$WS_PORT" "$BBS_PORT"
WSS_PORT=$(free_port); start_websockify wss "$WSS_PORT" "$BBS_PORT" tls
SSH_PORT=$(free_port); start_server sshd_peer.sh "$WORK/sshd" modern "$SSH_PORT" "$WORK/sshd"
SOCKS=$(free_port); start_danted socks "$SOCKS" none "$SSH_PORT"
SOCKS_USER=$(free_port); start_danted socks-user "$SOCKS_USER" username
HTTP=$(free_port); start_tinyproxy http "$HTTP" "" "" "$BBS_PORT"
HTTP_USER=$(free_port); start_tinyproxy http-user "$HTTP_USER" "$USER_NAME" "$WORK/password"
printf 'not-the-password\n' >"$WORK/wrong"

LOGIN_PROMPT=請輸入代號
# A guest login: the prompt, the id, then the first screen after it.
GUEST=(--expect "$LOGIN_PROMPT" --send 'guest\r' --expect 請按任意鍵繼續)
PROXY_AUTH=(--proxy-password-file "$WORK/password")

run "ws: the login screen and a guest login" ws 127.0.0.1 "$WS_PORT" "${GUEST[@]}"
check 0 '請按任意鍵繼續'
run "wss: checked against the test authority, guest login" wss 127.0.0.1 "$WSS_PORT" --path / \
  --ca-file "$WORK/ca/ca.pem" "${GUEST[@]}"
check 0 '請按任意鍵繼續'
run "wss: an unknown authority is refused" wss 127.0.0.1 "$WSS_PORT" --expect "$LOGIN_PROMPT"
check 3 '' 'TLS certificate of 127\.0\.0\.1 not accepted'

# name protocol port proxy [more options]: one table row per route to the BBS.
while read -r name protocol port proxy auth; do
  extra=()
  [ "$auth" = auth ] && extra=("${PROXY_AUTH[@]}")
  [ "$protocol" = wss ] && extra+=(--ca-file "$WORK/ca/ca.pem")
  run "$name" "$protocol" 127.0.0.1 "${!port}" --proxy "$proxy" "${extra[@]}" "${GUEST[@]}"
  check 0 '請按任意鍵繼續'
done <<ROUTES
telnet-through-socks5 telnet BBS_PORT socks5://127.0.0.1:$SOCKS -
wss-through-socks5 wss WSS_PORT socks5://127.0.0.1:$SOCKS -
telnet-through-http-connect telnet BBS_PORT http://127.0.0.1:$HTTP -
ws-through-http-connect-with-a-user ws WS_PORT http://$USER_NAME@127.0.0.1:$HTTP_USER auth
ROUTES
if [ "$(id -u)" = 0 ]; then
  run "telnet through SOCKS5 with a user" telnet 127.0.0.1 "$BBS_PORT" \
    --proxy "socks5://$USER_NAME@127.0.0.1:$SOCKS_USER" "${PROXY_AUTH[@]}" "${GUEST[@]}"
  check 0 '請按任意鍵繼續'
fi

SSH=(--user "$USER_NAME" --password-file "$WORK/password" --known-hosts "$WORK/known_hosts" --accept-new-host-key
     --expect '$ ')
run "ssh through HTTP CONNECT with a user" ssh 127.0.0.1 "$SSH_PORT" \
  --proxy "http://$USER_NAME@127.0.0.1:$HTTP_USER" "${PROXY_AUTH[@]}" "${SSH[@]}"
check 0 '\$'
run "ssh through SOCKS5 with a user" ssh 127.0.0.1 "$SSH_PORT" \
  --proxy "socks5://$USER_NAME@127.0.0.1:$SOCKS_USER" "${PROXY_AUTH[@]}" "${SSH[@]}"
check 0 '\$'

# Sites of the book: the address's path and the site's proxy reach the session.
export XDG_CONFIG_HOME="$WORK/config"
sites() { (unset DBUS_SESSION_BUS_ADDRESS; "$CLI" sites "$@") >"$WORK/sites.log" 2>&1 || { echo "FAIL: sites $*: $(cat "$WORK/sites.log")"; failures=$((failures + 1)); }; }
sites add ws-by-http "ws://127.0.0.1:$WS_PORT/bbs" --proxy "http://$USER_NAME@127.0.0.1:$HTTP_USER"
sites add ws-refused "ws://127.0.0.1:$WS_PORT/bbs" --proxy "http://127.0.0.1:$HTTP"
run "a ws:// site through its proxy with a user" --site ws-by-http "${PROXY_AUTH[@]}" --password-file /dev/null \
  "${GUEST[@]}"
check 0 '請按任意鍵繼續'
run "a ws:// site whose proxy refuses the port" --site ws-refused --password-file /dev/null --expect "$LOGIN_PROMPT"
check 3 '' "through the proxy http://127\.0\.0\.1:$HTTP: "

# Refusals: each names the proxy and what it answered, and exits 3.
run "SOCKS5 refuses the destination" ssh 127.0.0.1 "$SSH_PORT" --proxy "socks5://127.0.0.1:$SOCKS" "${SSH[@]}"
check 3 '' "through the proxy socks5://127\.0\.0\.1:$SOCKS: .*not allowed"
run "SOCKS5 with a wrong password" telnet 127.0.0.1 "$BBS_PORT" \
  --proxy "socks5://$USER_NAME@127.0.0.1:$SOCKS_USER" --proxy-password-file "$WORK/wrong" --expect "$LOGIN_PROMPT"
check 3 '' "through the proxy socks5://127\.0\.0\.1:$SOCKS_USER: .*authentication"
run "HTTP CONNECT refuses the port" ws 127.0.0.1 "$WS_PORT" --proxy "http://127.0.0.1:$HTTP" --expect "$LOGIN_PROMPT"
check 3 '' "through the proxy http://127\.0\.0\.1:$HTTP: "
run "HTTP CONNECT with a wrong password" telnet 127.0.0.1 "$BBS_PORT" \
  --proxy "http://$USER_NAME@127.0.0.1:$HTTP_USER" --proxy-password-file "$WORK/wrong" --expect "$LOGIN_PROMPT"
# tinyproxy answers a wrong password with 401, which Qt reports only as a failed exchange.
check 3 '' "through the proxy http://127\.0\.0\.1:$HTTP_USER: .*HTTP proxy"
grep -qF -- "$PASSWORD" <<<"$ERR$OUT" && NAME="no password in messages" fail "the proxy password was shown"

finish
