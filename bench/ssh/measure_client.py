#!/usr/bin/python3
"""Runs one SSH client command and times it from launch, the same way for every client.

  measure_client.py first-output COMMAND...  seconds until the first byte on its stdout
  measure_client.py receive BYTES COMMAND... seconds until BYTES bytes have arrived on its
                                             stdout (the client is then stopped)
Prints the seconds on one line; exits 1 when the client ends or stalls first.
"""
import os
import select
import subprocess
import sys
import time

STALL_SECONDS = 30.0


def run(wanted, command):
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
        print("%.4f" % (time.monotonic() - start))
    finally:
        client.kill()
        client.wait()


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "first-output":
        run(1, sys.argv[2:])
    elif len(sys.argv) >= 4 and sys.argv[1] == "receive":
        run(int(sys.argv[2]), sys.argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
