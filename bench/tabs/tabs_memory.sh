#!/usr/bin/env bash
# Memory of the window with many tabs on the real BBS (../shared/bbs): `quillmere
# --site bbs --site bbs ...` opens TABS pages, each logged in as guest, under Xvfb; once
# the BBS serves them all, prints the window process's resident size (VmRSS) and
# proportional size (Pss), with one tab and with TABS tabs, and the cost of each further
# tab. Goal: at most 150 MB with 81 tabs.
#
# usage: bench/tabs/tabs_memory.sh [BUILD_DIR] [TABS]
# Build first: cmake --build build/release --target quillmere quillmere-cli
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$top/build/release}")
tabs=${2:-81}
bbs=$(realpath -m "$top/../shared/bbs")
[[ -x "$bbs/start.sh" ]] || { echo "no test BBS at $bbs (../shared/bbs beside the source tree)" >&2; exit 2; }
for binary in src/app/quillmere src/cli/quillmere-cli; do
  [[ -x "$build/$binary" ]] || { echo "build $(basename "$binary") first" >&2; exit 2; }
done

work=$(mktemp -d)
bbshome=/tmp/testbbs/home
pids=()
# One BBS per machine: wait for any test that holds it.
mkdir -p /tmp/testbbs
exec 9>/tmp/testbbs/test.lock
flock -w 600 9 || { echo "another user kept the BBS for 600 s" >&2; exit 1; }
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; bash "$bbs/stop.sh" "$bbshome" >/dev/null 2>&1; rm -rf "$work"' EXIT

bash "$bbs/build.sh" "$bbshome" >"$work/build.log" 2>&1 || { echo "the BBS did not build" >&2; tail "$work/build.log" >&2; exit 1; }
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# Without the lock's descriptor: the server's daemons must not hold the lock after us.
bash "$bbs/start.sh" "$port" "$bbshome" >"$work/bbs.log" 2>&1 9>&- || { echo "the BBS did not start" >&2; cat "$work/bbs.log" >&2; exit 1; }

source "$top/bench/view/peer_session.sh"
start_xvfb "$work"
# Guest by login steps: a user name would have the window ask a keyring for its password.
"$build/src/cli/quillmere-cli" sites add bbs "telnet://127.0.0.1:$port" \
  --login-steps 'expect:請輸入代號|send:guest\r|expect:請按任意鍵繼續|send:\r' >/dev/null

# The per-connection mbbsd processes: children of the listener.
sessions() {
  local listener
  listener=$(cat "$bbshome"/run/mbbsd."$port".*.pid 2>/dev/null | head -1)
  ps -o pid= --ppid "$listener" 2>/dev/null | wc -l
}
# Those logged in: a session names itself after its user. The BBS turns away guests past
# its own limit ("too many guests"); those pages stay on its message.
guests() {
  local listener
  listener=$(cat "$bbshome"/run/mbbsd."$port".*.pid 2>/dev/null | head -1)
  ps -o args= --ppid "$listener" 2>/dev/null | grep -c ': guest *$' || true
}
# kB of a /proc/PID/status or smaps_rollup field.
field() { awk -v name="$2:" '$1 == name {print $2}' "$1"; }

measure() {  # TABS: the window with that many pages, measured once all are served
  local count=$1 args=() pid
  for _ in $(seq "$count"); do args+=(--site bbs); done
  QT_QPA_PLATFORM=xcb "$build/src/app/quillmere" "${args[@]}" >"$work/quillmere.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 600); do [[ $(sessions) -ge $count ]] && break; sleep 0.1; done
  [[ $(sessions) -ge $count ]] || { echo "only $(sessions) of $count sessions reached the BBS" >&2; exit 1; }
  sleep 5  # logged in, screens drawn, caches filled
  rss=$(field "/proc/$pid/status" VmRSS)
  pss=$(field "/proc/$pid/smaps_rollup" Pss)
  echo "$count tabs: VmRSS $((rss / 1024)) MB, Pss $((pss / 1024)) MB ($(sessions) BBS sessions, $(guests) logged in as guest)"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  for _ in $(seq 100); do [[ $(sessions) -eq 0 ]] && break; sleep 0.1; done
}
measure 1
one=$rss
measure "$tabs"
echo "each further tab: $(( (rss - one) / (tabs - 1) )) kB resident"
echo "$tabs tabs: $((rss / 1024)) MB resident, $(awk -v rss="$rss" 'BEGIN {printf "%.2f", rss / 1024 / 150}') of the 150 MB goal"
