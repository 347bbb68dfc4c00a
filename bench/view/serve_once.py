#!/usr/bin/env python3
"""A one-connection Telnet host on 127.0.0.1: prints its port, sends FILE to the first
client, then reads until the client closes.

usage: serve_once.py FILE
"""
import socket
import sys

data = open(sys.argv[1], "rb").read()
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
client, _ = server.accept()
client.sendall(data)
try:
    while client.recv(65536):
        pass
except OSError:
    pass
