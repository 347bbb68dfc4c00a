#!/usr/bin/env bash
# Draws the program's icon (data/quillmere.png, 256 x 256) with ImageMagick: a black
# terminal screen with a Chinese character, a prompt and an underline caret.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
convert -size 256x256 xc:none \
  -fill '#202830' -draw 'roundrectangle 8,8 247,247 36,36' \
  -fill black -draw 'roundrectangle 22,22 233,233 24,24' \
  -font "$font" -pointsize 150 -fill '#f0f0f0' -gravity center -annotate +14-10 '文' \
  -gravity northwest -pointsize 64 -fill '#30d030' -annotate +34+24 '>' \
  -fill '#30c8f0' -draw 'rectangle 150,200 210,212' \
  "$top/data/quillmere.png"
