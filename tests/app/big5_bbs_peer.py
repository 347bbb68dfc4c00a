#!/usr/bin/env python3
"""A tiny Telnet host on 127.0.0.1 that shows a Big5 BBS screen in ANSI colours and
answers each typed line. It echoes what is typed (it says WILL ECHO), drops the
client's Telnet commands, and records every line it receives.

    big5_bbs_peer.py PORT-FILE LINES-FILE

binds a free port, writes it to PORT-FILE, appends "(connected)" for each connection
and each received line (UTF-8) to LINES-FILE, and serves until it is stopped."""
import os
import socket
import sys
import threading

IAC, SB, SE, WILL = 255, 250, 240, 251
ECHO, SGA = 1, 3
ESC = "\x1b["


def big5(text):
    return text.encode("cp950")


def screen():
    rows = [
        ESC + "2J" + ESC + "H",
        ESC + "1;37;44m" + "【 鵝毛筆電子佈告欄 】        歡迎光臨        線上人數： 128 人      " + ESC + "m\r\n",
        "\r\n",
        ESC + "1;33m" + "  ╭──────────────────────────────╮" + ESC + "m\r\n",
        ESC + "1;33m" + "  │" + ESC + "1;36m" + "   台灣的天空  詩詞與散文  中文測試頁     " + ESC + "1;33m" + " " * 18 + "│" + ESC + "m\r\n",
        ESC + "1;33m" + "  ╰──────────────────────────────╯" + ESC + "m\r\n",
        "\r\n",
        "   " + ESC + "32m" + "(A)" + ESC + "m 公佈欄     " + ESC + "32m" + "(B)" + ESC + "m 討論區     " + ESC + "32m" + "(M)" + ESC + "m 信箱\r\n",
        "   " + ESC + "31m" + "紅" + ESC + "33m" + "黃" + ESC + "32m" + "綠" + ESC + "36m" + "青" + ESC + "34m" + "藍" + ESC + "35m" + "紫" + ESC + "m"
        + "  " + ESC + "7m" + " 反白文字 " + ESC + "m\r\n",
        "\r\n",
        "請輸入指令： ",
    ]
    return big5("".join(rows))


def without_telnet_commands(data, state):
    """Drops IAC sequences; state carries an unfinished one between reads."""
    out = bytearray()
    for b in data:
        if state["sb"]:
            if state["iac"] and b == SE:
                state["sb"] = state["iac"] = False
            else:
                state["iac"] = b == IAC
            continue
        if state["skip"]:
            state["skip"] -= 1
            continue
        if state["iac"]:
            state["iac"] = False
            if b == IAC:
                out.append(b)
            elif b == SB:
                state["sb"] = True
            elif 251 <= b <= 254:
                state["skip"] = 1
            continue
        if b == IAC:
            state["iac"] = True
            continue
        out.append(b)
    return bytes(out)


def serve(conn, lines_file):
    with open(lines_file, "a", encoding="utf-8") as f:
        f.write("(connected)\n")
    with conn:
        conn.sendall(bytes([IAC, WILL, ECHO, IAC, WILL, SGA]) + screen())
        state = {"iac": False, "sb": False, "skip": 0}
        line = bytearray()
        while True:
            data = conn.recv(4096)
            if not data:
                return
            for b in without_telnet_commands(data, state):
                if b in (0, 10):
                    continue
                if b != 13:
                    line.append(b)
                    conn.sendall(bytes([b]))
                    continue
                text = line.decode("cp950", errors="replace")
                line.clear()
                with open(lines_file, "a", encoding="utf-8") as f:
                    f.write(text + "\n")
                conn.sendall(big5("\r\n" + ESC + "1;32m執行指令「" + text + "」：完成" + ESC + "m\r\n請輸入指令： "))


def main():
    port_file, lines_file = sys.argv[1], sys.argv[2]
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.getsockname()[1]))
    os.rename(port_file + ".tmp", port_file)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn, lines_file), daemon=True).start()


if __name__ == "__main__":
    main()
