#!/usr/bin/env python3
"""quillmere-cli replay --format html|ans checked against --format cells.

HTML: parsed with html.parser; each character's span colours must be the colours the
cells show (worked out here from the cells' colour and flags, with this file's own copy
of the palette). ANS: replayed again, it must give the same cells (a blank's foreground,
which nothing shows, aside)."""
import html.parser
import json
import os
import subprocess
import sys
import tempfile
import unicodedata

CLI = sys.argv[1]

# The painter's palette, 0xRRGGBB, ANSI order then the bright forms.
PALETTE = [0x000000, 0x840000, 0x008200, 0x848200, 0x000084, 0x840084, 0x008284, 0xC6C3C6,
           0x848284, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]
UNDERLINE, REVERSE, BLINK, BRIGHT_BG, BOLD = 0x1, 0x2, 0x4, 0x8, 0x10

# Host screens: colours, bold, blink, reverse, the bright background form, a character
# whose halves differ in colour, text that HTML must escape, CJK, box drawing,
# 80-column rows.
BIG5_PAGE = (b"\xff\xfd\x18\x1b[2J\x1b[H\x1b[1;37;44m \xac\xdd\xaa\x4f \x1b[m\r\n"
             b"\x1b[3;1H\x1b[33m  12\x1b[m + \xa4\xa4\x1b[31m\xa4\x1b[32m\xe5\xba\xf4\x1b[4m\xb8\xf4 BBS<&>\x1b[K"
             b"\x1b[4;1H\x1b[7;5;36;41m  13 \x1b[m  \xb4\xfa\xb8\xd5\xa4\x40\xa4\x55\x1b[0;1m!"
             b"\x1b[6;1H\x1b[=1D\x1b[35;42mbright bg\x1b[=0D\x1b[1;30mgrey\x1b[0;44m" + b"\xa1\x40" * 40 +
             b"\x1b[8;1H\x1b[33m\xa2\x77\xa2\x78\xa1\x40\xa2\x77"  # box drawing: two cells in Big5, narrow in Unicode
             b"\x1b[24;70H\x1b[1;5;7;31;43mlast row\x1b[m")
UTF8_PAGE = ("\x1b[2J\x1b[H\x1b[1;32m中文 UTF-8\x1b[m a<b>&c \x1b[45m全形\x1b[7m反白\x1b[m\r\n"
             "\x1b[10;5H\x1b[5;34mblink 閃\x1b[m").encode()

CASES = [("big5", BIG5_PAGE), ("utf8", UTF8_PAGE)]


def replay(path, lang, fmt):
    return subprocess.run([CLI, "replay", "--lang", lang, "--format", fmt, path],
                          check=True, stdout=subprocess.PIPE).stdout


def shown_colours(cell):
    fg, bg, flags = cell["colour"] & 15, cell["colour"] >> 4, cell["flags"]
    if flags & REVERSE:
        fg, bg = bg, fg
    if flags & BRIGHT_BG:
        bg |= 8
    if flags & BOLD:
        fg |= 8
    return "#%06x" % PALETTE[fg], "#%06x" % PALETTE[bg]


class Spans(html.parser.HTMLParser):
    """The characters inside the one <pre>, each with the style of its span."""

    def __init__(self):
        super().__init__()
        self.pres = 0
        self.in_pre = False
        self.style = None
        self.chars = []  # (char, style dict) or ("\n", None)
        self.meta_utf8 = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "meta" and attrs.get("charset", "").lower() == "utf-8":
            self.meta_utf8 = True
        if tag == "pre":
            self.pres += 1
            self.in_pre = True
        if tag == "span":
            assert self.style is None, "nested span"
            self.style = dict(p.split(":", 1) for p in attrs["style"].split(";"))

    def handle_endtag(self, tag):
        if tag == "span":
            self.style = None
        if tag == "pre":
            self.in_pre = False

    def handle_data(self, data):
        if self.in_pre:
            for ch in data:
                self.chars.append((ch, None if ch == "\n" else self.style))


def check_html(cells, page):
    parser = Spans()
    parser.feed(page.decode("utf-8"))
    assert parser.pres == 1 and parser.meta_utf8, "one <pre> in a UTF-8 document"
    lines, line = [], []
    for ch, style in parser.chars:
        if ch == "\n":
            lines.append(line)
            line = []
        else:
            line.append((ch, style))
    assert len(lines) == 24, len(lines)
    for r, (row, line) in enumerate(zip(cells["rows"], lines)):
        col, k = 0, 0
        while col < 80:
            cell = row[col]
            ch, style = line[k]
            wide = cell["kind"] == 2 and col < 79
            expected = chr(cell["code"]) if cell["kind"] in (1, 2) else " "
            if expected == "\0":
                expected = " "
            assert ch == expected, (r, col, ch, expected)
            fg, bg = shown_colours(cell)
            assert (style["color"], style["background-color"]) == (fg, bg), (r, col, ch, style, fg, bg)
            assert (style.get("font-weight") == "bold") == bool(cell["flags"] & BOLD), (r, col)
            assert (style.get("text-decoration") == "underline") == bool(cell["flags"] & UNDERLINE), (r, col)
            # A character two cells wide that a browser draws narrow is held to two columns.
            held = wide and unicodedata.east_asian_width(ch) not in "WF"
            assert (style.get("width") == "2ch") == held, (r, col, ch, style)
            col += 2 if wide else 1
            k += 1
        assert k == len(line), (r, "characters beyond the row")


def comparable(cells):
    """kind, code, flags and colour of every cell; a blank's foreground is not shown."""
    out = []
    for row in cells["rows"]:
        for cell in row:
            colour = cell["colour"]
            if cell["kind"] == 1 and cell["code"] in (0, 32) and not cell["flags"] & (REVERSE | UNDERLINE):
                colour &= 0xF0
            out.append((cell["kind"], cell["code"], cell["flags"], colour))
    return out


def main():
    with tempfile.TemporaryDirectory() as tmp:
        for lang, page in CASES:
            source = os.path.join(tmp, lang + ".bin")
            with open(source, "wb") as f:
                f.write(page)
            cells = json.loads(replay(source, lang, "cells"))
            check_html(cells, replay(source, lang, "html"))
            ans = replay(source, lang, "ans")
            assert b"\x1b" in ans and b"\r\n" in ans, "SGR codes and CR LF lines"
            assert len(ans.split(b"\r\n")) == 24, "one line per row"
            again = os.path.join(tmp, lang + ".ans")
            with open(again, "wb") as f:
                f.write(ans)
            back = json.loads(replay(again, lang, "cells"))
            mismatch = [i for i, (a, b) in enumerate(zip(comparable(cells), comparable(back))) if a != b]
            assert not mismatch, "%s: cells differ at row,col %s" % (lang, [divmod(i, 80) for i in mismatch[:5]])
            print(lang, "html and ans agree with the cells")


if __name__ == "__main__":
    main()
