#!/usr/bin/env python3
"""Records what a BBS host sends, for test fixtures.

usage: bbs-capture.py PORT OUTDIR STEP...
  STEP is one of
    expect:TEXT   wait (at most 20 s) until TEXT (UTF-8 here, matched after decoding
                  the host's bytes as Big5) has arrived since the last save
    send:TEXT     send TEXT; escapes \\r \\n \\e \\xHH
    sleep:SECONDS keep reading for that long
    save:NAME     write the bytes received since the last save to OUTDIR/NAME
Telnet options: agrees to the host's ECHO, SGA and BINARY and refuses the rest, so the
host talks to it as to a plain terminal. The recorded bytes are the host's own, Telnet
negotiation included.
"""
import codecs
import os
import select
import socket
import sys
import time

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
AGREED = {1, 3, 0}  # ECHO, SGA, BINARY


def unescape(text):
    return codecs.escape_decode(text.replace("\\e", "\\x1b").encode("utf-8"))[0]


class Host:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.pending = b""  # since the last save
        self.state = b""    # an incomplete Telnet command carried between reads

    def answer(self, data):
        buf = self.state + data
        i = 0
        while i < len(buf):
            if buf[i] != IAC:
                i += 1
                continue
            if i + 1 >= len(buf):
                break
            verb = buf[i + 1]
            if verb in (DO, DONT, WILL, WONT):
                if i + 2 >= len(buf):
                    break
                opt = buf[i + 2]
                if verb == DO:
                    self.sock.sendall(bytes([IAC, WILL if opt in AGREED else WONT, opt]))
                elif verb == WILL:
                    self.sock.sendall(bytes([IAC, DO if opt in AGREED else DONT, opt]))
                i += 3
            elif verb == SB:
                end = buf.find(bytes([IAC, SE]), i)
                if end < 0:
                    break
                i = end + 2
            else:
                i += 2
        self.state = buf[i:] if i < len(buf) and buf[i] == IAC else b""

    def read(self, seconds):
        ready, _, _ = select.select([self.sock], [], [], seconds)
        if not ready:
            return
        data = self.sock.recv(65536)
        if not data:
            raise SystemExit("host closed the connection")
        self.pending += data
        self.answer(data)


def main():
    port, outdir, steps = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    os.makedirs(outdir, exist_ok=True)
    host = Host(port)
    for step in steps:
        kind, _, arg = step.partition(":")
        if kind == "expect":
            deadline = time.monotonic() + 20
            while arg not in host.pending.decode("big5", "replace"):
                if time.monotonic() > deadline:
                    raise SystemExit(f"timed out waiting for {arg!r}")
                host.read(0.2)
            host.read(0.3)  # the rest of that screen
        elif kind == "send":
            host.sock.sendall(unescape(arg))
        elif kind == "sleep":
            deadline = time.monotonic() + float(arg)
            while time.monotonic() < deadline:
                host.read(deadline - time.monotonic())
        elif kind == "save":
            with open(os.path.join(outdir, arg), "wb") as f:
                f.write(host.pending)
            print(f"{arg}: {len(host.pending)} bytes")
            host.pending = b""
        else:
            raise SystemExit(f"unknown step {step!r}")


if __name__ == "__main__":
    main()
