#!/usr/bin/env bash
# The window's launch to its first painted screen in CPU time as well as on the clock:
# on a busy machine the clock varies far more than the work. Each of RUNS launches of
# `quillmere --site bench` (peer_session.sh's host, whose first screen starts with a blue
# band) is killed as soon as bench/view/xpixels.c sees the band; its CPU time is the
# program's, every thread and reaped child counted, to that moment. Prints each run, then
# the medians. Further programs (another build's quillmere, kept aside) run in turn with
# it, one launch each per round: on a busy machine only such interleaved runs compare.
#
# usage: bench/view/launch_cpu.sh [BUILD_DIR] [RUNS] [OTHER_QUILLMERE...]
# Build first: cmake --build build/release --target quillmere quillmere-cli
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(realpath "${1:-$top/build/release}")
runs=${2:-15}
others=("${@:3}")
source "$here/peer_session.sh"
peer_bench_setup "$build"

QT_QPA_PLATFORM=xcb python3 - "$work/xpixels" "$runs" "$build/src/app/quillmere" "${others[@]}" <<'PY'
import os, signal, statistics, subprocess, sys, time
xpixels, runs, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
clock = {program: [] for program in programs}
cpu = {program: [] for program in programs}
for run in range(1, runs + 1):
    for program in programs:
        start = time.monotonic()
        child = subprocess.Popen([program, "--site", "bench"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen = subprocess.run([xpixels, "wait-blue", "20"]).returncode == 0
        clock[program].append(time.monotonic() - start)
        child.send_signal(signal.SIGKILL)
        usage = os.wait4(child.pid, 0)[2]
        if not seen:
            sys.exit("%s: no first screen" % program)
        cpu[program].append(usage.ru_utime + usage.ru_stime)
        print("run %d %s: %.3f s, %.3f s CPU" % (run, program, clock[program][-1], cpu[program][-1]))
        time.sleep(0.3)  # the killed window's resources go back to the server
for program in programs:
    print("launch %s: median %.3f s, %.3f s CPU" % (program, statistics.median(clock[program]), statistics.median(cpu[program])))
PY
