#!/usr/bin/env python3
"""A loopback host for the transport benchmark: every connection gets the same corpus
(MEGABYTES of UTF-8 BBS-like lines, then the end marker), then the host waits for the
client to hang up. On WS-PORT, when given, it serves the same corpus as a WebSocket
host: it answers the upgrade (RFC 6455) and sends the corpus in binary frames of
FRAME bytes (default 16384), framed once before any client comes, so that both ports
cost the host the same: one sendall of bytes ready in memory.

corpus_host.py PORT MEGABYTES READY-FILE [WS-PORT [FRAME]]
"""
import base64, hashlib, socket, struct, sys, threading

port, megabytes, ready = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
ws_port = int(sys.argv[4]) if len(sys.argv) > 4 else None
frame_size = int(sys.argv[5]) if len(sys.argv) > 5 else 16384
line = "\x1b[1;33m看板\x1b[m 12345 ptt 文章標題 Re: a reply with some ASCII text\r\n".encode()
corpus = line * (megabytes * 1024 * 1024 // len(line)) + b"\x1b[2J\x1b[HEND-OF-CORPUS\r\n"


def frame(payload):
    n = len(payload)
    if n < 126:
        head = struct.pack("!BB", 0x82, n)
    elif n < 65536:
        head = struct.pack("!BBH", 0x82, 126, n)
    else:
        head = struct.pack("!BBQ", 0x82, 127, n)
    return head + payload


framed = b"".join(frame(corpus[at:at + frame_size]) for at in range(0, len(corpus), frame_size))


def drain(conn):
    while conn.recv(4096):
        pass


def serve(conn):
    try:
        conn.sendall(corpus)
        drain(conn)
    except OSError:
        pass
    conn.close()


def serve_ws(conn):
    try:
        request = b""
        while b"\r\n\r\n" not in request:
            chunk = conn.recv(4096)
            if not chunk:
                return
            request += chunk
        key = next(l.split(b":", 1)[1].strip() for l in request.split(b"\r\n")
                   if l.lower().startswith(b"sec-websocket-key:"))
        accept = base64.b64encode(hashlib.sha1(key + b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11").digest())
        conn.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n" + framed)
        drain(conn)
    except (OSError, StopIteration):
        pass
    conn.close()


def listen(at):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", at))
    listener.listen(8)
    return listener


def accept_loop(listener, handler):
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=handler, args=(conn,), daemon=True).start()


plain = listen(port)
if ws_port:
    threading.Thread(target=accept_loop, args=(listen(ws_port), serve_ws), daemon=True).start()
open(ready, "w").close()
accept_loop(plain, serve)
