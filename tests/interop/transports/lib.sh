# Sourced by the transport suites: the connect suites' helpers, plus websockify, danted
# and tinyproxy instances of the test's own (own config files, free loopback ports),
# each stopped by its process id.
source "$(dirname "${BASH_SOURCE[0]}")/../connect/lib.sh"
source "$PEERS/peer_process.sh"
source "$PEERS/test_ca.sh"

# in_background NAME READY-PATTERN COMMAND...: runs COMMAND with its log in the test's
# folder until the end of the test.
in_background() {
  local name=$1 pattern=$2
  shift 2
  start_peer "$WORK/$name.pid" "$WORK/$name.log" "$pattern" "$@" >/dev/null ||
    { echo "FAIL: $name did not start"; exit 1; }
  STOPS+=("stop_peer '$WORK/$name.pid'")
}

# start_websockify NAME PORT TARGET-PORT [tls]: tls serves wss with a certificate from
# a test authority for 127.0.0.1 ($WORK/ca/ca.pem).
start_websockify() {
  local name=$1 port=$2 target=$3 tls=()
  if [ "${4:-}" = tls ]; then
    if [ ! -e "$WORK/ca/server.pem" ]; then
      mkdir -p "$WORK/ca"
      make_certificates "$WORK/ca" localhost >"$WORK/ca/openssl.log" 2>&1 || { echo "FAIL: test CA"; exit 1; }
    fi
    tls=(--cert "$WORK/ca/server.pem" --key "$WORK/ca/server.key" --ssl-only)
  fi
  in_background "$name" "proxying from" websockify "${tls[@]}" "127.0.0.1:$port" "127.0.0.1:$target"
}

# start_danted NAME PORT none|username [BLOCKED-PORT]: SOCKS5 to 127.0.0.1, refusing
# connections to BLOCKED-PORT; username checks the system's users (needs root).
start_danted() {
  local name=$1 port=$2 method=$3 blocked=${4:-}
  {
    echo "logoutput: stderr"
    echo "internal: 127.0.0.1 port = $port"
    echo "external: 127.0.0.1"
    echo "clientmethod: none"
    echo "socksmethod: $method"
    echo "user.privileged: root"
    echo "user.unprivileged: nobody"
    echo "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }"
    [ -n "$blocked" ] && echo "socks block { from: 0.0.0.0/0 to: 127.0.0.1/32 port = $blocked log: connect }"
    echo "socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 command: connect }"
  } >"$WORK/$name.conf"
  in_background "$name" "running" danted -f "$WORK/$name.conf" -p "$WORK/$name.danted.pid"
}

# start_tinyproxy NAME PORT [USER PASSWORD-FILE] [ALLOWED-PORT]: HTTP CONNECT, with basic
# authentication when a user is given; CONNECT only to ALLOWED-PORT when given.
start_tinyproxy() {
  local name=$1 port=$2 user=${3:-} passwordFile=${4:-} allowed=${5:-}
  {
    echo "Port $port"
    echo "Listen 127.0.0.1"
    echo "Timeout 30"
    echo "Allow 127.0.0.1"
    echo "LogLevel Info"
    echo "MaxClients 20"
    [ -n "$user" ] && echo "BasicAuth $user $(cat "$passwordFile")"
    [ -n "$allowed" ] && echo "ConnectPort $allowed"
  } >"$WORK/$name.conf"
  in_background "$name" "Accepting connections" tinyproxy -d -c "$WORK/$name.conf"
}
