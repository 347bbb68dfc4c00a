#!/usr/bin/env python3
"""Times quillmere-cli replay of each BBS corpus with and without --record.

usage: measure_record.py CLI WORK_DIR RUNS REPEAT

Throughput is corpus bytes x REPEAT / time, median of RUNS runs, the two commands
alternating, each started on the same settled machine (the last recording written to disk
and removed, then a short pause): by wall-clock time (the pace of the read loop, with the
recorder's writer thread working beside it and the file complete at exit) and by CPU time (user + system
of all threads: what recording costs the machine), and, when perf is installed, by the
CPU time of the read loop's own thread (perf's cpu-clock samples of the main thread: the
recorder's writer thread decodes and writes beside it). The cost is how much lower the
recording throughput is; the goal is a cost of at most 10% by wall clock, the median of the
rounds' own costs (see row). Each recorded run writes a new file.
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


def timed(command, cast):
    """Wall-clock and CPU seconds of one run, after the same settling for either command:
    the last recording's write-back would otherwise slow whichever run comes next."""
    fresh(cast)
    time.sleep(0.2)
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(command))
    return wall, usage.ru_utime + usage.ru_stime


def read_loop_seconds(command, cast):
    """CPU seconds of the process's main thread, from perf's samples."""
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
    """Prints the two throughputs (medians), what recording adds to a run, and its cost
    three ways: from the two medians, from the two fastest runs, and the median of each
    round's own cost (a plain run and the recorded run after it); returns that last one,
    the goal's figure: this machine's speed drifts over seconds, by a fifth or more, and
    a round's two runs share its drift where two medians need not."""
    plain_rate = size * repeat / statistics.median(plain) / 1e6
    recorded_rate = size * repeat / statistics.median(recorded) / 1e6
    medians = 100 * (1 - recorded_rate / plain_rate)
    fastest = 100 * (1 - min(plain) / min(recorded))
    paired = statistics.median(100 * (1 - a / b) for a, b in zip(plain, recorded))
    extra_ms = 1000 * (statistics.median(recorded) - statistics.median(plain))
    print("%-36s %8.1f %9.1f %9.1f %6.1f%% %7.1f%% %6.1f%%" % (label, plain_rate, recorded_rate, extra_ms, medians, fastest, paired))
    return paired


GOAL = 10  # percent of replay throughput, by wall clock
worst = None


print("%-36s %8s %9s %9s %7s %8s %7s" % ("corpus, by", "plain", "recorded", "extra ms", "cost:", "", ""))
print("%-36s %8s %9s %9s %7s %8s %7s" % ("", "MB/s", "MB/s", "", "medians", "fastest", "paired"))
for name, lang in CORPORA:
    path = os.path.join(work, "corpora", name)
    cast = os.path.join(work, name + ".cast")
    size = os.path.getsize(path)
    plain = [cli, "replay", "--format", "none", "--lang", lang, "--repeat", str(repeat), path]
    recorded = plain[:2] + ["--record", cast] + plain[2:]
    plain_times, recorded_times = [], []
    for _ in range(runs):
        plain_times.append(timed(plain, cast))
        recorded_times.append(timed(recorded, cast))
    label = "%s (%s, %.1f MB)" % (name, lang, size / 1e6)
    wall = row(label + " wall", size, [t[0] for t in plain_times], [t[0] for t in recorded_times])
    worst = wall if worst is None else max(worst, wall)
    row(label + " CPU", size, [t[1] for t in plain_times], [t[1] for t in recorded_times])
    if shutil.which("perf"):
        row(label + " read loop", size, [read_loop_seconds(plain, cast) for _ in range(runs)],
            [read_loop_seconds(recorded, cast) for _ in range(runs)])
print("goal: recording costs at most %d%% by wall clock (paired); worst %.1f%% (%.2f of the goal): %s"
      % (GOAL, worst, worst / GOAL, "met" if worst <= GOAL else "not met"))
