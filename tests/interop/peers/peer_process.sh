# Sourced by the peer scripts: runs a server in the background and stops it (with
# every process it started) by process id.

# stop_tree PID: each process is paused first so it cannot fork a child that would
# escape the walk, then its children are stopped, then the process itself.
stop_tree() {
  local pid=$1 child
  kill -STOP "$pid" 2>/dev/null || return 0
  for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do stop_tree "$child"; done
  kill -TERM "$pid" 2>/dev/null
  kill -CONT "$pid" 2>/dev/null
  return 0
}

# alive PID: the process runs (an exited one may linger unreaped as a zombie).
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# stop_peer PIDFILE: stops the tree rooted at the process id kept in PIDFILE,
# forcing it after 5 s.
stop_peer() {
  local file=$1 pid
  [ -f "$file" ] || return 0
  pid=$(cat "$file")
  stop_tree "$pid"
  for _ in $(seq 100); do alive "$pid" || break; sleep 0.05; done
  alive "$pid" && kill -KILL "$pid" 2>/dev/null
  rm -f "$file"
  echo "stopped $pid" >&2
}

# start_peer PIDFILE LOG READY-PATTERN COMMAND...: runs COMMAND in the background
# with its output in LOG, waits up to 10 s for READY-PATTERN in LOG and prints the
# process id. A server that dies or stays silent is stopped and its log shown.
start_peer() {
  local pidfile=$1 log=$2 pattern=$3 pid
  shift 3
  rm -f "$log"
  "$@" </dev/null >"$log" 2>&1 &
  pid=$!
  echo "$pid" > "$pidfile"
  for _ in $(seq 200); do
    if grep -q "$pattern" "$log" 2>/dev/null; then echo "$pid"; return 0; fi
    alive "$pid" || break
    sleep 0.05
  done
  cat "$log" >&2
  stop_peer "$pidfile"
  echo "$1 did not start" >&2
  return 1
}
