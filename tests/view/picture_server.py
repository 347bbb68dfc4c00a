#!/usr/bin/env python3
"""A loopback HTTP server for the picture fetcher's tests.

usage: picture_server.py DIR [PAGE]
Serves DIR's files on 127.0.0.1 (a free port, printed as the first line), plus:
  /redirect?to=PATH   302 to PATH
  /big-length         a Content-Length over 20 MB, then a trickle
  /big-stream         over 20 MB without a Content-Length
  /slow               a few bytes of a picture, then nothing for 30 s
With PAGE, also a host for a terminal on a second free port (printed after the first):
each connection gets PAGE ("{port}" in it replaced by the HTTP port) and is kept open.
"""
import http.server
import socket
import threading
import sys
import time
import urllib.parse

MB = 1024 * 1024


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        try:
            if url.path == "/redirect":
                self.send_response(302)
                self.send_header("Location", urllib.parse.parse_qs(url.query)["to"][0])
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif url.path == "/big-length":
                self.head(21 * MB)
                for _ in range(300):
                    self.wfile.write(b"\0" * 1024)
                    time.sleep(0.01)
            elif url.path == "/big-stream":
                self.head(None)
                for _ in range(21):
                    self.wfile.write(b"\0" * MB)
            elif url.path == "/slow":
                self.head(1000)
                self.wfile.write(b"\x89PNG\r\n\x1a\n")
                self.wfile.flush()
                time.sleep(30)
            else:
                super().do_GET()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def head(self, length):
        self.send_response(200)
        self.send_header("Content-Type", "image/png")
        if length is None:
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(length))
        self.end_headers()


def main():
    directory = sys.argv[1]
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), lambda *a: Handler(*a, directory=directory))
    server.daemon_threads = True
    port = server.server_address[1]
    if len(sys.argv) > 2:
        page = sys.argv[2].replace("{port}", str(port)).encode()
        host = socket.create_server(("127.0.0.1", 0))
        threading.Thread(target=serve_page, args=(host, page), daemon=True).start()
        print(port, host.getsockname()[1], flush=True)
    else:
        print(port, flush=True)
    server.serve_forever()


def serve_page(host, page):
    readers = []
    while True:
        conn, _ = host.accept()
        conn.sendall(page)
        readers.append(conn)  # open until the server stops


if __name__ == "__main__":
    main()
