#!/usr/bin/env bash
# The window's launch to its first painted screen in CPU time as well as on the clock:
# on a busy machine the clock varies far more than the work. Each of RUNS launches of
# `quillmere --site bench` (peer_session.sh's host, whose first screen starts with a blue
# band) is killed as soon as bench/view/xpixels.c sees the band; its CPU time is the
# program's, every thread and reaped child counted, to that moment. Prints each run, then
# the medians.
#
# usage: bench/view/launch_cpu.sh [BUILD_DIR] [RUNS]
# Build first: cmake --build build/release --target quillmere quillmere-cli
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$top/build/release}")
runs=${2:-15}
source "$here/peer_session.sh"
peer_bench_setup "$build"

QT_QPA_PLATFORM=xcb python3 - "$work/xpixels" "$runs" "$build/src/app/quillmere" <<'PY'
import os, signal, statistics, subprocess, sys, time
xpixels, runs, program = sys.argv[1], int(sys.argv[2]), sys.argv[3]
clock, cpu = [], []
for run in range(1, runs + 1):
    start = time.monotonic()
    child = subprocess.Popen([program, "--site", "bench"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = subprocess.run([xpixels, "wait-blue", "20"]).returncode == 0
    clock.append(time.monotonic() - start)
    child.send_signal(signal.SIGKILL)
    usage = os.wait4(child.pid, 0)[2]
    if not seen:
        sys.exit("quillmere: no first screen")
    cpu.append(usage.ru_utime + usage.ru_stime)
    print("run %d: %.3f s, %.3f s CPU" % (run, clock[-1], cpu[-1]))
    time.sleep(0.3)  # the killed window's resources go back to the server
print("launch quillmere: median %.3f s, %.3f s CPU" % (statistics.median(clock), statistics.median(cpu)))
PY
