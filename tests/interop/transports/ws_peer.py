#!/usr/bin/env python3
"""A WebSocket host of the tests' own, one connection, handshake written here.

ws_peer.py PORT READY-FILE RECORD-FILE [deaf]

Greets with a binary frame "ws ready\r\n", then sends a text frame and a ping. Every
binary frame it receives is echoed back; RECORD-FILE gets one line per frame received
("binary SIZE", "pong SIZE", "close SIZE") after the lines "origin VALUE" and
"path TARGET" (the request line's). A frame
whose payload holds "bye" is answered with a close, code 4001 and a reason.
deaf: after the greeting it reads nothing, and sends a frame every 0.1 s.
"""
import base64, hashlib, socket, struct, sys, time

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
port, ready, record = int(sys.argv[1]), sys.argv[2], sys.argv[3]
deaf = sys.argv[4:] == ["deaf"]

def frame(opcode, payload):
    head = bytes([0x80 | opcode])
    if len(payload) < 126:
        head += bytes([len(payload)])
    elif len(payload) < 65536:
        head += bytes([126]) + struct.pack(">H", len(payload))
    else:
        head += bytes([127]) + struct.pack(">Q", len(payload))
    return head + payload

def exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data

def read_frame(conn):
    b0, b1 = exact(conn, 2)
    size = b1 & 0x7F
    if size == 126:
        size = struct.unpack(">H", exact(conn, 2))[0]
    elif size == 127:
        size = struct.unpack(">Q", exact(conn, 8))[0]
    mask = exact(conn, 4) if b1 & 0x80 else b"\0\0\0\0"
    payload = bytes(c ^ mask[i % 4] for i, c in enumerate(exact(conn, size)))
    return b0 & 0x0F, payload

listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", port))
listener.listen(1)
open(ready, "w").close()
listener.settimeout(60)
conn, _ = listener.accept()
conn.settimeout(60)
request = b""
while b"\r\n\r\n" not in request:
    request += conn.recv(4096)
headers = {}
for line in request.decode("latin-1").split("\r\n")[1:]:
    if ":" in line:
        name, value = line.split(":", 1)
        headers[name.strip().lower()] = value.strip()
accept = base64.b64encode(hashlib.sha1(headers["sec-websocket-key"].encode() + GUID).digest()).decode()
conn.sendall(("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              f"Sec-WebSocket-Accept: {accept}\r\n\r\n").encode())
log = open(record, "w", buffering=1)
log.write(f"origin {headers.get('origin', '')}\n")
log.write(f"path {request.decode('latin-1').split(' ')[1]}\n")
conn.sendall(frame(2, b"ws ready\r\n") + frame(1, "not for the terminal".encode()) + frame(9, b"are you there"))
if deaf:
    try:
        while True:
            time.sleep(0.1)
            conn.sendall(frame(2, b"still here\r\n"))
    except OSError:  # the client gave up on this host
        sys.exit(0)
names = {2: "binary", 10: "pong", 8: "close", 0: "continuation", 1: "text"}
try:
    while True:
        opcode, payload = read_frame(conn)
        log.write(f"{names.get(opcode, opcode)} {len(payload)}\n")
        if opcode == 8:
            break
        if opcode == 2:
            conn.sendall(frame(2, payload))
            if b"bye" in payload:
                conn.sendall(frame(8, struct.pack(">H", 4001) + b"server full, come back later"))
except (EOFError, OSError):
    pass
conn.close()
