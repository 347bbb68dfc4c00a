#!/usr/bin/env python3
"""asciinema_cat.py FILE: what `asciinema cat FILE` writes, raw, on standard output.

asciinema cat wants a terminal of its own (it opens /dev/tty), so it runs on a fresh
pseudo-terminal as its controlling terminal; its output goes to a pipe, untranslated."""
import fcntl
import os
import pty
import subprocess
import sys
import termios

master, slave = pty.openpty()


def own_terminal():
    os.setsid()
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)


done = subprocess.run(["asciinema", "cat", sys.argv[1]], stdin=slave, stdout=subprocess.PIPE,
                      preexec_fn=own_terminal, pass_fds=(slave,), timeout=60)
sys.stdout.buffer.write(done.stdout)
sys.exit(done.returncode)
