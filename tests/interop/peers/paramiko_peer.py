#!/usr/bin/python3
"""SSH echo server on 127.0.0.1 built on paramiko, for interop tests.

Offers only diffie-hellman-group1-sha1, ssh-dss, 3des-cbc and hmac-sha1, and
password authentication for one user (--accept-none: the "none" method too, as BBSes
let their shared accounts in). A session channel with a shell gets a
banner line, then every typed byte is echoed (CR becomes CR LF). Password
attempts are logged. Typed lines act:
  bye        "closing channel", exit-status 0, CHANNEL_EOF, CHANNEL_CLOSE
  quit       DISCONNECT, code 11 (by application), "Server says goodbye"
  seq N      "BEGIN-MARK", the numbers 1..N one per line, "END-MARK" (CR LF endings)
  rekey      the server starts a new key exchange, then answers "rekeyed"
  pty        "pty term=T cols=C rows=R" from the client's pty request
  hold       "holding", then nothing more is read: the channel's window stays shut
  a line of more than 1000 bytes: "line of N bytes"
The process ends by itself after --lifetime seconds.
"""
import argparse
import os
import socket
import threading
import time

import paramiko
from paramiko.common import cMSG_DISCONNECT

LEGACY_ALGORITHMS = {
    "kex": ["diffie-hellman-group1-sha1"],
    "key_types": ["ssh-dss"],
    "ciphers": ["3des-cbc"],
    "digests": ["hmac-sha1"],
    "compression": ["none"],
}
BANNER = b"paramiko echo peer ready\r\n"
DISCONNECT_BY_APPLICATION = 11
CHANNEL_TIMEOUT_SECONDS = 30.0


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--host-key", required=True, help="DSA private key (PEM)")
    parser.add_argument("--user", default="quilltest")
    parser.add_argument("--password", default="quill-pass-123")
    parser.add_argument("--accept-none", action="store_true",
                        help='the "none" method logs the user in, with no password')
    parser.add_argument("--lifetime", type=float, default=300.0)
    parser.add_argument("--defaults", action="store_true",
                        help="paramiko's own algorithms, with the ed25519, ECDSA and RSA keys "
                             "beside the DSA key")
    parser.add_argument("--small-window", action="store_true",
                        help="channels open with paramiko's smallest window and maximum packet")
    return parser.parse_args()


class PasswordServer(paramiko.ServerInterface):
    def __init__(self, user, password, accept_none=False):
        self.user, self.password, self.accept_none = user, password, accept_none
        self.shell_requested = threading.Event()
        self.pty = "none"

    def get_allowed_auths(self, username):
        return "password"

    def check_auth_none(self, username):
        ok = self.accept_none and username == self.user
        print("none %s for %s" % ("accepted" if ok else "rejected", username), flush=True)
        return paramiko.AUTH_SUCCESSFUL if ok else paramiko.AUTH_FAILED

    def check_auth_password(self, username, password):
        ok = (username, password) == (self.user, self.password)
        print("password %s for %s" % ("accepted" if ok else "rejected", username), flush=True)
        return paramiko.AUTH_SUCCESSFUL if ok else paramiko.AUTH_FAILED

    def check_channel_request(self, kind, chanid):
        if kind == "session":
            return paramiko.OPEN_SUCCEEDED
        return paramiko.OPEN_FAILED_ADMINISTRATIVELY_PROHIBITED

    def check_channel_pty_request(self, channel, term, width, height, pixelwidth, pixelheight, modes):
        term = term.decode("ascii", "replace") if isinstance(term, bytes) else term
        self.pty = "term=%s cols=%d rows=%d" % (term, width, height)
        return True

    def check_channel_shell_request(self, channel):
        self.shell_requested.set()
        return True


def send_disconnect(transport, text):
    message = paramiko.Message()
    message.add_byte(cMSG_DISCONNECT)
    message.add_int(DISCONNECT_BY_APPLICATION)
    message.add_string(text)
    message.add_string("en")
    transport._send_user_message(message)


def send_sequence(channel, count):
    channel.sendall(b"BEGIN-MARK\r\n")
    batch = []
    for number in range(1, count + 1):
        batch.append(b"%d\r\n" % number)
        if len(batch) == 4096:
            channel.sendall(b"".join(batch))
            batch = []
    channel.sendall(b"".join(batch) + b"END-MARK\r\n")


def run_command(server, transport, channel, line):
    """Acts on one typed line; returns False when the session is over."""
    words = line.split()
    if line == "bye":
        channel.sendall(b"closing channel\r\n")
        channel.send_exit_status(0)
        channel.shutdown_write()
        channel.close()
        return False
    if line == "quit":
        send_disconnect(transport, "Server says goodbye")
        time.sleep(0.2)
        return False
    if len(words) == 2 and words[0] == "seq" and words[1].isdigit():
        send_sequence(channel, int(words[1]))
    elif line == "rekey":
        transport.renegotiate_keys()
        channel.sendall(b"rekeyed\r\n")
    elif line == "pty":
        channel.sendall(("pty %s\r\n" % server.pty).encode())
    elif len(line) > 1000:
        channel.sendall(b"line of %d bytes\r\n" % len(line))
    elif line == "hold":
        channel.sendall(b"holding\r\n")
        while transport.is_active() and not channel.closed:
            time.sleep(0.2)
        return False
    return True


def echo_session(server, transport, channel, deadline):
    channel.sendall(BANNER)
    # The timeout bounds sends too: a slow client may keep the window shut a while.
    channel.settimeout(CHANNEL_TIMEOUT_SECONDS)
    line = b""
    while time.time() < deadline and not channel.closed:
        try:
            data = channel.recv(4096)
        except socket.timeout:
            continue
        if not data:
            return
        for byte in data:
            if byte in b"\r\n":
                channel.sendall(b"\r\n")
                if not run_command(server, transport, channel, line.decode("utf-8", "replace")):
                    return
                line = b""
            else:
                line += bytes([byte])
                channel.sendall(bytes([byte]))


def load_host_keys(args):
    keys = [paramiko.DSSKey(filename=args.host_key)]
    if args.defaults:
        folder = os.path.dirname(args.host_key)
        keys += [paramiko.Ed25519Key(filename=os.path.join(folder, "host_ed25519_key")),
                 paramiko.ECDSAKey(filename=os.path.join(folder, "host_ecdsa_key")),
                 paramiko.RSAKey(filename=os.path.join(folder, "host_rsa_key"))]
    return keys


def serve_connection(sock, host_keys, args, deadline):
    if args.small_window:
        transport = paramiko.Transport(sock, default_window_size=paramiko.common.MIN_WINDOW_SIZE,
                                       default_max_packet_size=paramiko.common.MIN_PACKET_SIZE)
    else:
        transport = paramiko.Transport(sock)
    if not args.defaults:
        options = transport.get_security_options()
        for name, values in LEGACY_ALGORITHMS.items():
            setattr(options, name, values)
    for key in host_keys:
        transport.add_server_key(key)
    server = PasswordServer(args.user, args.password, args.accept_none)
    try:
        transport.start_server(server=server)
        channel = transport.accept(30)
        if channel is not None and server.shell_requested.wait(30):
            echo_session(server, transport, channel, deadline)
    except Exception as error:  # a client that hangs up early ends only its own session
        print("session ended:", repr(error), flush=True)
    finally:
        transport.close()


def main():
    args = parse_args()
    host_keys = load_host_keys(args)
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(8)
    listener.settimeout(1.0)
    print("listening 127.0.0.1:%d" % args.port, flush=True)
    deadline = time.time() + args.lifetime
    while time.time() < deadline:
        try:
            sock, _ = listener.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve_connection, args=(sock, host_keys, args, deadline),
                         daemon=True).start()


if __name__ == "__main__":
    main()
