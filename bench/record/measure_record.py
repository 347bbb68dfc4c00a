#!/usr/bin/env python3
"""Times quillmere-cli replay of each BBS corpus with and without --record.

usage: measure_record.py CLI WORK_DIR RUNS REPEAT

Throughput is corpus bytes x REPEAT / time, median of RUNS runs, the two commands
alternating: by wall-clock time (the pace of the read loop, with the recorder's writer
thread working beside it and the file complete at exit) and by CPU time (user + system
of all threads: what recording costs the machine), and, when perf is installed, by the
CPU time of the read loop's own thread (perf's cpu-clock samples of the main thread: the
recorder's writer thread decodes and writes beside it). The cost is how much lower the
recording throughput is; the goal is a cost of at most 10% by wall clock. Each recorded
run writes a new file.
"""
import re
import shutil
import tempfile
import time
import os
import statistics
import subprocess
import sys

cli, work, runs, repeat = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
CORPORA = [("bbs-big5.ans", "big5"), ("bbs-utf8.ans", "utf8")]


def fresh(path):
    """Removes the last run's recording, written to disk first, so each run writes a new
    file as a new recording does, with no write-back of the last one beside it (emptying
    the last run's file in place would time the wait for its write-back)."""
    if os.path.exists(path):
        descriptor = os.open(path, os.O_RDONLY)
        os.fsync(descriptor)
        os.close(descriptor)
        os.remove(path)


def timed(command):
    """Wall-clock and CPU seconds of one run."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(command))
    return wall, usage.ru_utime + usage.ru_stime


def read_loop_seconds(command, cast=None):
    """CPU seconds of the process's main thread, from perf's samples."""
    if cast:
        fresh(cast)
    with tempfile.NamedTemporaryFile(suffix=".perf") as data:
        subprocess.run(["perf", "record", "-q", "-F", "4000", "-o", data.name, "--"] + command,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        report = subprocess.run(["perf", "report", "-i", data.name, "--stdio", "--sort", "pid"],
                                capture_output=True, text=True, check=True).stdout
    total_ns = float(re.search(r"Event count \(approx\.\): (\d+)", report).group(1))
    threads = {int(pid): float(share) for share, pid in re.findall(r"^\s+([\d.]+)%\s+(\d+):", report, re.M)}
    return total_ns * threads[min(threads)] / 100 / 1e9


def row(label, size, plain, recorded):
    """Prints the two throughputs and what recording adds to a run, and returns the cost
    in percent."""
    plain_rate = size * repeat / statistics.median(plain) / 1e6
    recorded_rate = size * repeat / statistics.median(recorded) / 1e6
    cost = 100 * (1 - recorded_rate / plain_rate)
    extra_ms = 1000 * (statistics.median(recorded) - statistics.median(plain))
    print("%-28s %12.1f %14.1f %6.1f%% %9.1f" % (label, plain_rate, recorded_rate, cost, extra_ms))
    return cost


GOAL = 10  # percent of replay throughput, by wall clock
worst = None


print("%-28s %12s %14s %7s %9s" % ("corpus, by", "plain MB/s", "recorded MB/s", "cost", "extra ms"))
for name, lang in CORPORA:
    path = os.path.join(work, "corpora", name)
    cast = os.path.join(work, name + ".cast")
    size = os.path.getsize(path)
    plain = [cli, "replay", "--format", "none", "--lang", lang, "--repeat", str(repeat), path]
    recorded = plain[:2] + ["--record", cast] + plain[2:]
    plain_times, recorded_times = [], []
    for _ in range(runs):
        plain_times.append(timed(plain))
        fresh(cast)
        recorded_times.append(timed(recorded))
    label = "%s (%s, %.1f MB)" % (name, lang, size / 1e6)
    wall = row(label + " wall", size, [t[0] for t in plain_times], [t[0] for t in recorded_times])
    worst = wall if worst is None else max(worst, wall)
    row(label + " CPU", size, [t[1] for t in plain_times], [t[1] for t in recorded_times])
    if shutil.which("perf"):
        row(label + " read loop", size, [read_loop_seconds(plain) for _ in range(runs)],
            [read_loop_seconds(recorded, cast) for _ in range(runs)])
print("goal: recording costs at most %d%% by wall clock; worst %.1f%% (%.2f of the goal): %s"
      % (GOAL, worst, worst / GOAL, "met" if worst <= GOAL else "not met"))
