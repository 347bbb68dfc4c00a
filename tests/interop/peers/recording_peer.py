#!/usr/bin/env python3
"""A Telnet host that records what its one client types.

usage: recording_peer.py --port PORT --out FILE

Listens on 127.0.0.1:PORT, offers WILL ECHO (so the client sends what is typed at once
instead of echoing it locally) and a prompt "ready> ". It then collects the client's
bytes, Telnet commands left out, until a CR, writes them to FILE as hex ("c6 e7 81 40"),
shows the same line to the client as "got: c6 e7 81 40" and closes.
"""
import argparse
import socket

IAC, SB, SE = 255, 250, 240


def strip_telnet(data):
    """The data bytes of data, without IAC commands (IAC IAC is one data byte 255)."""
    out, i = bytearray(), 0
    while i < len(data):
        b = data[i]
        if b != IAC:
            out.append(b)
            i += 1
        elif i + 1 >= len(data):
            break
        elif data[i + 1] == IAC:
            out.append(IAC)
            i += 2
        elif data[i + 1] == SB:
            end = data.find(bytes([IAC, SE]), i + 2)
            i = len(data) if end < 0 else end + 2
        elif 251 <= data[i + 1] <= 254:
            i += 3
        else:
            i += 2
    return bytes(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(1)
    print("listening on", args.port, flush=True)
    conn, _ = listener.accept()
    conn.settimeout(20)
    conn.sendall(bytes([IAC, 251, 1]) + b"ready> ")
    received = b""
    while b"\r" not in strip_telnet(received):
        chunk = conn.recv(4096)
        if not chunk:
            break
        received += chunk
    typed = strip_telnet(received).split(b"\r")[0]
    line = " ".join("%02x" % b for b in typed)
    with open(args.out, "w") as f:
        f.write(line + "\n")
    conn.sendall(b"\r\ngot: " + line.encode() + b"\r\n")
    conn.close()


if __name__ == "__main__":
    main()
