#!/usr/bin/env python3
"""A Telnet echo host on 127.0.0.1 for the window benchmarks: prints its port, then
serves each connection until it closes, one after another.

Each client first gets IAC WILL ECHO and IAC WILL SUPPRESS-GO-AHEAD (a telnet client
then sends each key at once) and a first screen whose top row is a blue band; every
key it sends afterwards comes back on a blue background, so the one who measures sees
the echo as new blue pixels.

usage: echo_host.py
"""
import socket
import threading

IAC, SB, SE = 255, 250, 240
GREETING = bytes([IAC, 251, 1, IAC, 251, 3]) + b"\x1b[2J\x1b[H\x1b[44m" + b" " * 80 + b"\x1b[m\r\necho host\r\n"


def serve(client):
    client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    client.sendall(GREETING)
    state = "data"
    with client:
        while True:
            try:
                data = client.recv(4096)
            except OSError:
                return
            if not data:
                return
            echo = bytearray()
            for b in data:
                if state == "data":
                    if b == IAC:
                        state = "iac"
                    elif b >= 32:
                        echo += b"\x1b[44m" + bytes([b]) + b"\x1b[m"
                elif state == "iac":
                    state = "sub" if b == SB else "option" if 251 <= b <= 254 else "data"
                elif state == "option":
                    state = "data"
                elif state == "sub" and b == SE:
                    state = "data"
            if echo:
                client.sendall(bytes(echo))


server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(8)
print(server.getsockname()[1], flush=True)
while True:
    connection, _ = server.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
