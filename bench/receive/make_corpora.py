#!/usr/bin/env python3
"""Writes the receive benchmark's corpora: what BBS hosts send, deterministically.

usage: make_corpora.py OUTDIR [MEGABYTES]

  ascii-scroll.txt     lines of plain text scrolling the whole screen
  sgr-dense.ans        every character in its own colour
  bbs-big5.ans         full BBS screens (clear, header, addressed rows, colours) in Big5
  bbs-utf8.ans         the same screens in UTF-8
  cjk-scroll-utf8.txt  lines of Chinese text in UTF-8 scrolling the whole screen
"""
import os
import random
import sys

out_dir = sys.argv[1]
target = int(float(sys.argv[2]) * 1024 * 1024) if len(sys.argv) > 2 else 8 * 1024 * 1024
rng = random.Random(20261215)


def frequent_big5_characters():
    """The Big5 block of frequently used characters (lead bytes A4..C5)."""
    chars = []
    for lead in range(0xA4, 0xC6):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            try:
                chars.append(bytes([lead, trail]).decode("big5"))
            except UnicodeDecodeError:
                pass
    return chars


HAN = frequent_big5_characters()
WORDS = ("reply post board thread mail inbox author title digest vote forum night river "
         "cloud signal lantern harbour paper window").split()


def fill(make_piece):
    """Pieces of text until the corpus reaches the target size in its own encoding."""
    pieces, size = [], 0
    while size < target:
        text, encoded_size = make_piece()
        pieces.append(text)
        size += encoded_size
    return "".join(pieces)


def ascii_line():
    words = []
    while sum(len(w) + 1 for w in words) < rng.randint(20, 78):
        words.append(rng.choice(WORDS))
    line = " ".join(words)[:79] + "\r\n"
    return line, len(line)


def colour_line():
    cells = []
    for _ in range(80):
        cells.append("\x1b[%d;3%d;4%dm%c" % (rng.randint(0, 1), rng.randint(0, 7), rng.randint(0, 7),
                                              chr(rng.randint(0x21, 0x7E))))
    line = "".join(cells) + "\x1b[m\r\n"
    return line, len(line)


def bbs_screen():
    rows = ["\x1b[2J\x1b[H\x1b[1;37;44m  看板 %s  \x1b[m\r\n" % "".join(rng.choice(HAN) for _ in range(6))]
    for row in range(3, 25):
        title = "".join(rng.choice(HAN) for _ in range(rng.randint(6, 30)))
        mark = rng.choice(" +M!")
        rows.append("\x1b[%d;1H\x1b[1;36m%6d\x1b[m %s \x1b[33m%s\x1b[m\x1b[K" % (row, rng.randint(1, 999999), mark, title))
    screen = "".join(rows)
    return screen, len(screen.encode("big5"))


def han_line():
    line = "".join(rng.choice(HAN) for _ in range(rng.randint(10, 39))) + "\r\n"
    return line, len(line.encode("utf-8"))


def write(name, data):
    with open(os.path.join(out_dir, name), "wb") as f:
        f.write(data)


os.makedirs(out_dir, exist_ok=True)
write("ascii-scroll.txt", fill(ascii_line).encode("ascii"))
write("sgr-dense.ans", fill(colour_line).encode("ascii"))
screens = fill(bbs_screen)
write("bbs-big5.ans", screens.encode("big5"))
write("bbs-utf8.ans", screens.encode("utf-8"))
write("cjk-scroll-utf8.txt", fill(han_line).encode("utf-8"))
