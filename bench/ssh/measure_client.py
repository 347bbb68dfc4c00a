#!/usr/bin/python3
"""Runs one SSH client command and times it from launch, the same way for every client.

  measure_client.py first-output COMMAND...  seconds until the first byte on its stdout
                                             (the client is then stopped)
  measure_client.py receive BYTES COMMAND... seconds until BYTES bytes have arrived on its
                                             stdout, then the client's CPU seconds (user +
                                             system, its own children included) once it
                                             has ended by itself
Prints the figures on one line; exits 1 when the client ends or stalls first.
"""
import os
import select
import subprocess
import sys
import time

STALL_SECONDS = 60.0


def run(wanted, command, wait_for_end):
    start = time.monotonic()
    client = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    received = 0
    try:
        while received < wanted:
            ready, _, _ = select.select([client.stdout], [], [], STALL_SECONDS)
            if not ready:
                sys.exit("stalled after %d bytes" % received)
            chunk = os.read(client.stdout.fileno(), 1 << 20)
            if not chunk:
                sys.exit("client ended after %d bytes" % received)
            received += len(chunk)
        seconds = time.monotonic() - start
        if not wait_for_end:
            print("%.4f" % seconds)
            return
        # The rest of the output (a prompt, the logout) until the client exits.
        while select.select([client.stdout], [], [], STALL_SECONDS)[0]:
            if not os.read(client.stdout.fileno(), 1 << 20):
                break
        _, _, usage = os.wait4(client.pid, 0)
        client.returncode = 0
        print("%.4f %.4f" % (seconds, usage.ru_utime + usage.ru_stime))
    finally:
        if client.returncode is None:
            client.kill()
            client.wait()


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "first-output":
        run(1, sys.argv[2:], False)
    elif len(sys.argv) >= 4 and sys.argv[1] == "receive":
        run(int(sys.argv[2]), sys.argv[3:], True)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
