#!/usr/bin/env python3
"""Times quillmere-cli replay against the libvterm replayer on each corpus.

usage: measure.py CLI VTERM_REPLAY CORPUS_DIR RUNS REPEAT

Each command runs RUNS times, alternating between the two, and processes its corpus
REPEAT times per run; throughput is corpus bytes x REPEAT / CPU time (user + system,
so that other load on a shared machine does not count), median of the runs. Peak memory
is the largest resident size seen for the replay.
"""
import os
import statistics
import subprocess
import sys

cli, vterm, corpus_dir, runs, repeat = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])

# (corpus, quillmere-cli language, compared with libvterm)
CORPORA = [
    ("ascii-scroll.txt", "utf8", True),
    ("sgr-dense.ans", "utf8", True),
    ("bbs-utf8.ans", "utf8", True),
    ("cjk-scroll-utf8.txt", "utf8", True),
    ("bbs-big5.ans", "big5", False),
    ("bbs-big5.ans", "uao", False),  # the same bytes read as Big5-UAO
]


def timed_run(command):
    """CPU seconds and peak resident kilobytes of one run."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = usage.ru_utime + usage.ru_stime
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed: " + " ".join(command))
    return seconds, usage.ru_maxrss


def median_rate(samples, size):
    return size * repeat / statistics.median(samples) / 1e6


print("%-25s %9s %11s %14s %7s %12s" % ("corpus", "MB", "quill MB/s", "libvterm MB/s", "ratio", "quill peak"))
rates = {}
for name, lang, compare in CORPORA:
    path = os.path.join(corpus_dir, name)
    size = os.path.getsize(path)
    quill_cmd = [cli, "replay", "--format", "none", "--lang", lang, "--repeat", str(repeat), path]
    vterm_cmd = [vterm, path, str(repeat)]
    quill_times, vterm_times, peak = [], [], 0
    for _ in range(runs):
        seconds, rss = timed_run(quill_cmd)
        quill_times.append(seconds)
        peak = max(peak, rss)
        if compare:
            vterm_times.append(timed_run(vterm_cmd)[0])
    rate = rates[name, lang] = median_rate(quill_times, size)
    label = "%s (%s)" % (name, lang)
    if compare:
        vterm_rate = median_rate(vterm_times, size)
        print("%-25s %9.2f %11.1f %14.1f %6.2fx %9d KB" % (label, size / 1e6, rate, vterm_rate, rate / vterm_rate, peak))
    else:
        print("%-25s %9.2f %11.1f %14s %7s %9d KB" % (label, size / 1e6, rate, "(UTF-8 only)", "", peak))

big5_time = os.path.getsize(os.path.join(corpus_dir, "bbs-big5.ans")) / rates["bbs-big5.ans", "big5"]
utf8_time = os.path.getsize(os.path.join(corpus_dir, "bbs-utf8.ans")) / rates["bbs-utf8.ans", "utf8"]
print("Big5 screens vs their UTF-8 twin: %.2fx the speed per screen (%.1f vs %.1f MB/s)"
      % (utf8_time / big5_time, rates["bbs-big5.ans", "big5"], rates["bbs-utf8.ans", "utf8"]))
print("Big5-UAO vs Big5 replay of the same Big5 screens: %.2fx the speed (%.1f vs %.1f MB/s)"
      % (rates["bbs-big5.ans", "uao"] / rates["bbs-big5.ans", "big5"], rates["bbs-big5.ans", "uao"],
         rates["bbs-big5.ans", "big5"]))
