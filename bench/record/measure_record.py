#!/usr/bin/env python3
"""Times quillmere-cli replay of each BBS corpus with and without --record.

usage: measure_record.py CLI WORK_DIR RUNS REPEAT

Throughput is corpus bytes x REPEAT / CPU time (user + system: the recording's writes
count), median of RUNS runs, the two commands alternating. The cost is how much lower
the recording throughput is.
"""
import os
import statistics
import subprocess
import sys

cli, work, runs, repeat = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
CORPORA = [("bbs-big5.ans", "big5"), ("bbs-utf8.ans", "utf8")]


def cpu_seconds(command):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(command))
    return usage.ru_utime + usage.ru_stime


print("%-22s %6s %12s %14s %7s %10s" % ("corpus", "MB", "plain MB/s", "recorded MB/s", "cost", "cast MB"))
for name, lang in CORPORA:
    path = os.path.join(work, "corpora", name)
    cast = os.path.join(work, name + ".cast")
    size = os.path.getsize(path)
    plain = [cli, "replay", "--format", "none", "--lang", lang, "--repeat", str(repeat), path]
    recorded = plain[:2] + ["--record", cast] + plain[2:]
    plain_times, recorded_times = [], []
    for _ in range(runs):
        plain_times.append(cpu_seconds(plain))
        recorded_times.append(cpu_seconds(recorded))
    plain_rate = size * repeat / statistics.median(plain_times) / 1e6
    recorded_rate = size * repeat / statistics.median(recorded_times) / 1e6
    print("%-22s %6.1f %12.1f %14.1f %6.1f%% %10.1f" % (name + " (" + lang + ")", size / 1e6, plain_rate, recorded_rate,
                                                      100 * (1 - recorded_rate / plain_rate), os.path.getsize(cast) / 1e6))
