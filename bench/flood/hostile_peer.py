#!/usr/bin/python3
"""Hostile hosts on 127.0.0.1 for the memory benchmark: each floods the client and never
reads what the client sends back. Prints "listening PORT" once it accepts.

  telnet-do23   IAC DO SEND-LOCATION over and over (the client agrees once)
  telnet-do31   IAC DO 31 over and over (an unknown option: refused every time)
  ssh-global    SSH login (any password), then GLOBAL_REQUEST with want-reply over and over
  ssh-hostkey   SSH key exchange with a new host key, then bytes without end while the
                client's host-key question is open
The SSH modes use paramiko (Debian's /usr/bin/python3) with the ed25519 key given.
"""
import argparse
import socket
import threading
import time

FLOOD_SECONDS = 120  # the peer ends itself after this long


def listen(port):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(1)
    print("listening", port, flush=True)
    client, _ = listener.accept()
    listener.close()
    return client


def flood_raw(client, chunk, prefix=b""):
    """Sends chunk until the client goes or the time is up; reads nothing."""
    end = time.monotonic() + FLOOD_SECONDS
    pending = prefix + chunk
    try:
        while time.monotonic() < end:
            try:
                pending = pending[client.send(pending):] or chunk
            except socket.timeout:  # paramiko gives the socket a timeout
                pass
    except OSError:
        pass


class GatedSocket:
    """The socket paramiko reads from; once closed, paramiko reads nothing more, so the
    client's answers pile up unread."""

    def __init__(self, sock):
        self.sock, self.closed_gate = sock, False

    def recv(self, n):
        if self.closed_gate:
            time.sleep(0.1)
            raise socket.timeout()
        return self.sock.recv(n)

    def __getattr__(self, name):
        return getattr(self.sock, name)


def ssh_peer(client, key_file, mode):
    import paramiko
    from paramiko.common import cMSG_GLOBAL_REQUEST

    class AnyPassword(paramiko.ServerInterface):
        def __init__(self):
            self.shell = threading.Event()

        def get_allowed_auths(self, username):
            return "password"

        def check_auth_password(self, username, password):
            return paramiko.AUTH_SUCCESSFUL

        def check_channel_request(self, kind, chanid):
            return paramiko.OPEN_SUCCEEDED

        def check_channel_pty_request(self, *args):
            return True

        def check_channel_shell_request(self, channel):
            self.shell.set()
            return True

    gated = GatedSocket(client)
    transport = paramiko.Transport(gated)
    transport.add_server_key(paramiko.Ed25519Key.from_private_key_file(key_file))
    server = AnyPassword()
    transport.start_server(event=threading.Event(), server=server)  # returns at once
    if mode == "ssh-hostkey":
        # The server's NEWKEYS is out; the client now waits for its user. Bytes follow
        # straight on the socket.
        while transport.session_id is None and transport.is_alive():
            time.sleep(0.01)
        gated.closed_gate = True
        flood_raw(client, b"\0" * 65536)
        return
    channel = transport.accept(30)  # kept: a channel object that goes away closes the channel
    server.shell.wait(30)
    gated.closed_gate = True
    request = paramiko.Message()
    request.add_byte(cMSG_GLOBAL_REQUEST)
    request.add_string("flood@quillmere")
    request.add_boolean(True)
    end = time.monotonic() + FLOOD_SECONDS
    while transport.is_alive() and time.monotonic() < end:
        transport._send_message(request)  # blocks once the client stops reading
    channel.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["telnet-do23", "telnet-do31", "ssh-global", "ssh-hostkey"])
    parser.add_argument("port", type=int)
    parser.add_argument("--host-key", help="ed25519 private key (SSH modes)")
    args = parser.parse_args()
    client = listen(args.port)
    if args.mode == "telnet-do23":
        flood_raw(client, b"\xff\xfd\x17" * 21845, b"flood\r\n")
    elif args.mode == "telnet-do31":
        flood_raw(client, b"\xff\xfd\x1f" * 21845, b"flood\r\n")
    else:
        ssh_peer(client, args.host_key, args.mode)
    client.close()


if __name__ == "__main__":
    main()
