#!/usr/bin/env python3
"""A loopback host for the transport benchmark: every connection gets the same corpus
(MEGABYTES of UTF-8 BBS-like lines, then the end marker), then the host waits for the
client to hang up.

corpus_host.py PORT MEGABYTES READY-FILE
"""
import socket, sys, threading

port, megabytes, ready = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
line = "\x1b[1;33m看板\x1b[m 12345 ptt 文章標題 Re: a reply with some ASCII text\r\n".encode()
corpus = line * (megabytes * 1024 * 1024 // len(line)) + b"\x1b[2J\x1b[HEND-OF-CORPUS\r\n"

def serve(conn):
    try:
        conn.sendall(corpus)
        while conn.recv(4096):
            pass
    except OSError:
        pass
    conn.close()

listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen(8)
open(ready, "w").close()
while True:
    conn, _ = listener.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
