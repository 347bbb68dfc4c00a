# Sourced by the connect interop tests: runs quillmere-cli connect against servers the
# test starts, and checks exit status, screen and error text. Every server is started
# on a free loopback port in the test's own folder and stopped by its process id.
set -uo pipefail
CLI=${1:?usage: $0 PATH-TO-quillmere-cli}
PEERS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../peers" && pwd)
WORK=$(mktemp -d /tmp/quill-connect.XXXXXX)
USER_NAME=quilltest
PASSWORD=quill-pass-123
printf '%s\n' "$PASSWORD" >"$WORK/password"
failures=0
export QT_FATAL_WARNINGS=1  # a Qt warning is a fault here
STOPS=()

cleanup() {
  local stop
  for stop in "${STOPS[@]}"; do eval "$stop" >/dev/null 2>&1; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# Exit status 77 tells CTest the test was skipped.
need_root() {
  [ "$(id -u)" = 0 ] || { echo "SKIP: $1 needs root"; exit 77; }
}

# The login user of sshd and telnetd; other suites may be making it at the same time,
# and useradd fails while another holds the lock on /etc/passwd.
ensure_test_user() {
  local attempt
  for attempt in 1 2 3 4 5; do
    "$PEERS/make_test_user.sh" "$USER_NAME" "$PASSWORD" >/dev/null 2>&1 && return 0
    sleep 1
  done
  echo "FAIL: could not make the test user $USER_NAME"
  exit 1
}

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# start_raw_host PORT BYTES close|hold|record [FILE]: a host on 127.0.0.1:PORT for one
# connection that sends BYTES (Python escapes such as \x1b and \r\n), then closes the
# connection or holds it until the client hangs up; record also writes each byte it
# receives to FILE as a line "SECONDS-SINCE-ACCEPT HEX".
start_raw_host() {
  local ready="$WORK/raw-host-$1"
  python3 - "$1" "$2" "$3" "$ready" "${4:-}" <<'PY' &
import codecs, socket, sys, time
port, data, mode, ready, record = int(sys.argv[1]), codecs.escape_decode(sys.argv[2])[0], sys.argv[3], sys.argv[4], sys.argv[5]
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen(1)
open(ready, "w").close()
listener.settimeout(60)
client, _ = listener.accept()
start = time.monotonic()
client.sendall(data)
log = open(record, "w") if mode == "record" else None
if mode != "close":
    client.settimeout(60)
    try:
        while received := client.recv(4096):
            if log:
                log.writelines(f"{time.monotonic() - start:.2f} {byte:02x}\n" for byte in received)
                log.flush()
    except OSError:  # the client aborted the connection
        pass
client.close()
PY
  STOPS+=("kill $!")
  local wait
  for wait in $(seq 50); do [ -e "$ready" ] && return 0; sleep 0.1; done
  echo "FAIL: the raw host on port $1 did not start"
  exit 1
}

# start_peer SCRIPT DIR ARGS...: "SCRIPT start ARGS" now, "SCRIPT stop DIR" at the end.
start_server() {
  local script=$1 dir=$2
  shift 2
  "$PEERS/$script" start "$@" >/dev/null || { echo "FAIL: $script did not start"; exit 1; }
  STOPS+=("'$PEERS/$script' stop '$dir'")
}

# run_command COMMAND NAME ARGS...: quillmere-cli COMMAND ARGS; sets OUT, ERR and RC.
run_command() {
  local command=$1
  NAME=$2
  shift 2
  OUT=$("$CLI" "$command" "$@" 2>"$WORK/stderr")
  RC=$?
  ERR=$(cat "$WORK/stderr")
}

# run NAME ARGS...: quillmere-cli connect ARGS.
run() { run_command connect "$@"; }

fail() {
  echo "FAIL: $NAME: $1"
  echo "  exit status $RC; stderr: $ERR"
  echo "$OUT" | sed 's/^/  | /'
  failures=$((failures + 1))
}

# check STATUS [REGEX-ON-SCREEN [REGEX-ON-STDERR]]
check() {
  local status=$1 screen=${2:-} errors=${3:-}
  if [ "$RC" != "$status" ]; then fail "exit status $RC, wanted $status"
  elif [ -n "$screen" ] && ! grep -Eq -- "$screen" <<<"$OUT"; then fail "screen lacks /$screen/"
  elif [ -n "$errors" ] && ! grep -Eq -- "$errors" <<<"$ERR"; then fail "stderr lacks /$errors/"
  else echo "PASS: $NAME"
  fi
}

# literal TEXT: TEXT as an extended regular expression that matches only itself.
literal() { sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1"; }

# count TEXT: how many times TEXT occurs on the screen.
count() { grep -oF -- "$1" <<<"$OUT" | wc -l; }

finish() {
  [ "$failures" = 0 ] || { echo "$failures check(s) failed"; exit 1; }
  echo "all checks passed"
}
