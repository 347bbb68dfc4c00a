#include "view/screen_painter.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "terminal/screen_search.h"
#include "terminal/terminal.h"
#include "view/block_shapes.h"
#include "view/box_lines.h"
#include "view/device_cells.h"
#include "view/line_draw.h"
#include "view/term_palette.h"

namespace quill {

namespace {

// Pictures kept before the cache starts over: far more colour pairs and characters than
// a screen holds.
constexpr qsizetype kMaxImages = 8192;

bool Blank(char16_t code) { return code <= u' ' || code == u'\u3000'; }

QFont DeviceFont(QFont font, double ratio) {
  font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * ratio))));
  return font;
}

int DeviceSpacing(uint8_t rowSpacing, double ratio) { return int(std::lround(rowSpacing * ratio)); }

CellMetrics DeviceCell(const QRawFont& font, uint8_t rowSpacing, double ratio) {
  CellMetrics cell = MeasureCell(font, 0);
  cell.height += DeviceSpacing(rowSpacing, ratio);
  return cell;
}

// The logical cell that holds the device cell, and the device cell grown to fill it:
// the extra device pixels go below the text, and block shapes fill them.
CellMetrics LogicalCell(CellMetrics& device, double ratio) {
  CellMetrics logical;
  logical.width = LogicalCellLength(device.width, ratio);
  logical.height = LogicalCellLength(device.height, ratio);
  logical.baseline = int(device.baseline / ratio);
  device.width = int(std::lround(logical.width * ratio));
  device.height = int(std::lround(logical.height * ratio));
  return logical;
}
// The reader's marks: dimmed text in dark grey, highlighted text black on bright yellow.
constexpr uint8_t kDimGrey = 8;
constexpr uint8_t kHighlightYellow = 11;

// Marks the cells of ring line `line` that a find matched: 1, or 2 for its current
// match. Returns whether any were.
bool MarkFound(const MatchCursor* found, int line, uint8_t* marks) {
  if (!found) return false;
  bool any = false;
  const std::vector<TextMatch>& matches = found->Matches();
  for (size_t k = 0; k < matches.size(); ++k) {
    if (matches[k].ringLine != line) continue;
    const int end = std::min(matches[k].col + matches[k].cells, int(Terminal::LineCells));
    std::fill(marks + matches[k].col, marks + end, int(k) == found->Current() ? 2 : 1);
    any = true;
  }
  return any;
}

// Black on yellow for a match, on green for the current one.
CellColours Found(CellColours c, uint8_t mark) {
  if (mark) {
    c.fg = 0;
    c.bg = mark == 2 ? 10 : 11;
  }
  return c;
}

// The colours of ring column col on window row `row` after the reader's marks.
CellColours Marked(CellColours colours, std::span<const ReaderMark> marks, bool selected, int row, int col) {
  if (selected) return colours;
  for (const ReaderMark& mark : marks) {
    if (mark.row != row || col < mark.firstCol || col > mark.lastCol) continue;
    if (mark.kind == ReaderMarkKind::Dim) {
      colours.fg = colours.bg == kDimGrey ? 0 : kDimGrey;
    } else {
      colours.fg = 0;
      colours.bg = kHighlightYellow;
    }
    break;
  }
  return colours;
}

}  // namespace

CellMetrics ScreenPainter::CellOf(const QFont& renderFont, uint8_t rowSpacing, double paintRatio) {
  CellMetrics device = DeviceCell(QRawFont::fromFont(DeviceFont(renderFont, paintRatio)), rowSpacing, paintRatio);
  return LogicalCell(device, paintRatio);
}

ScreenPainter::ScreenPainter(const QFont& renderFont, uint8_t rowSpacing, double paintRatio)
    : ratio_(paintRatio),
      glyphs_(DeviceFont(renderFont, paintRatio)),
      device_(DeviceCell(glyphs_.Font(0), rowSpacing, paintRatio)),
      metrics_(LogicalCell(device_, paintRatio)),
      shapeHeight_(device_.height - DeviceSpacing(rowSpacing, paintRatio)),
      row_((Terminal::LineCells + 1) * std::max(device_.width, 1), std::max(device_.height, 1),
           QImage::Format_RGB32),
      scratch_(2 * std::max(device_.width, 1), std::max(device_.height, 1), QImage::Format_RGB32) {
  rowBits_ = reinterpret_cast<uint32_t*>(row_.bits());
  rowStride_ = row_.bytesPerLine() / 4;
}

ScreenPainter::~ScreenPainter() = default;

std::shared_ptr<ScreenPainter> ScreenPainter::Shared(const QFont& renderFont, uint8_t rowSpacing, double paintRatio) {
  static QHash<QString, std::weak_ptr<ScreenPainter>> inUse;
  const QString key = renderFont.key() + u'/' + QString::number(rowSpacing) + u'/' + QString::number(paintRatio);
  std::shared_ptr<ScreenPainter> painter = inUse.value(key).lock();
  if (painter) return painter;
  inUse.removeIf([](const auto& entry) { return entry.value().expired(); });
  painter = std::make_shared<ScreenPainter>(renderFont, rowSpacing, paintRatio);
  inUse.insert(key, painter);
  return painter;
}

QImage ScreenPainter::RenderCell(char16_t code, uint8_t fg, uint8_t bg, Placement placement) {
  // Drawn on the one scratch picture with its painter kept open: a painter begun for
  // every new picture would cost more than the drawing. Only the cells' rectangle is
  // copied out, so what spills past them is cut as at a picture's edge.
  if (!scratchPainter_) {
    if (scratch_.isNull()) return {};
    scratchPainter_ = std::make_unique<QPainter>(&scratch_);
  }
  QPainter& p = *scratchPainter_;
  const QRect cells(0, 0, (placement == kWide ? 2 : 1) * device_.width, device_.height);
  p.fillRect(cells, QColor(TermPalette[bg]));
  const QRect box(0, 0, cells.width(), shapeHeight_);
  if (IsBlockShape(code)) {
    DrawBlockShape(p, code, box, QColor(TermPalette[fg]));
  } else if (IsBoxLine(code)) {
    DrawBoxLine(p, code, box, QColor(TermPalette[fg]), std::max(1, (device_.width + 4) / 8));
  } else {
    const float room = float(cells.width());
    const GlyphCache::Glyph& g = placement == kNarrow ? glyphs_.LookupNarrow(code, room) : glyphs_.Lookup(code);
    // Centred when the glyph does not fill its cells exactly.
    const bool centred = placement != kNarrow || g.advance > room + 0.5f;
    const int x = centred ? int(std::lround((room - g.advance) / 2)) : 0;
    QGlyphRun run;
    run.setRawFont(glyphs_.Font(g.font));
    run.setGlyphIndexes({g.index});
    run.setPositions({QPointF(x, device_.baseline)});
    p.setPen(QColor(TermPalette[fg]));
    p.drawGlyphRun(QPointF(0, 0), run);
  }
  return scratch_.copy(cells);
}

const QImage& ScreenPainter::CellImage(char16_t code, uint8_t fg, uint8_t bg, Placement placement) {
  const quint64 key = quint64(code) | quint64(fg) << 16 | quint64(bg) << 20 | quint64(placement) << 24;
  auto it = images_.find(key);
  if (it == images_.end()) it = images_.insert(key, RenderCell(code, fg, bg, placement));
  return *it;
}

void ScreenPainter::DrawCell(char16_t code, uint8_t fg, uint8_t bg, Placement placement, int part, int x) {
  const QImage& image = CellImage(code, fg, bg, placement);
  if (image.isNull())
    FillCells(x, 1, bg);  // no memory for its picture: its background at least
  else
    CopyCell(image, part, x);
}

void ScreenPainter::CopyCell(const QImage& image, int part, int x) {
  const int w = device_.width;
  const qsizetype stride = image.bytesPerLine() / 4;
  const auto* src = reinterpret_cast<const uint32_t*>(image.constBits()) + part * w;
  uint32_t* dest = rowBits_ + x;
  for (int y = 0; y < device_.height; ++y, src += stride, dest += rowStride_)
    std::memcpy(dest, src, size_t(w) * 4);
}

void ScreenPainter::FillCells(int x, int cells, uint8_t bg) {
  const size_t n = size_t(cells) * size_t(device_.width);
  uint32_t* dest = rowBits_ + x;
  for (int y = 0; y < device_.height; ++y, dest += rowStride_) std::fill_n(dest, n, uint32_t(TermPalette[bg]));
}

bool ScreenPainter::PaintRow(QPainter& painter, const Terminal& terminal, const Selection& selection,
                             bool blinkHidden, int row, const MatchCursor* found, std::span<const ReaderMark> readerMarks) {
  // A cell so large that its row could not be allocated paints nothing.
  if (device_.width <= 0 || device_.height <= 0 || row_.isNull()) return false;
  if (images_.size() > kMaxImages) images_.clear();
  const int line = terminal.ViewRingIndex(row);
  const int w = device_.width;
  const int first = terminal.View().Col();
  const int end = first + terminal.FCols;
  bool blinkSeen = false;
  uint8_t marks[Terminal::LineCells + 1] = {};  // the cell after the last, for a right half
  const bool marked = MarkFound(found, line, marks);
  for (int col = first, x = 0; col < end; ++col, x += w) {
    const ScreenCell& cell = terminal.Cell(line, col);
    const bool selected = selection.IsCellSelected(row, col, first);
    const CellColours c = Found(Marked(ColoursOf(cell.attr, selected), readerMarks, selected, row, col), marked ? marks[col] : 0);
    blinkSeen |= c.blinks;
    const bool hidden = blinkHidden && c.blinks;
    const char16_t code = cell.ch.code;
    switch (cell.ch.kind) {
      case ckWideLeft: {
        const ScreenCell& right = terminal.Cell(line, col + 1);
        const bool rightSelected = selection.IsCellSelected(row, col + 1, first);
        const CellColours rc = Found(Marked(ColoursOf(right.attr, rightSelected), readerMarks, rightSelected, row, col + 1),
                                     marked ? marks[col + 1] : 0);
        blinkSeen |= rc.blinks;
        if (hidden) {
          FillCells(x, 2, rc.bg);  // both cells in the right half's background
        } else if (Blank(code)) {
          FillCells(x, 1, c.bg);
          FillCells(x + w, 1, rc.bg);
        } else {
          // Each half from the picture in its own cell's colours.
          DrawCell(code, c.fg, c.bg, kWide, 0, x);
          DrawCell(code, rc.fg, rc.bg, kWide, 1, x + w);
        }
        ++col;
        x += w;
        break;
      }
      case ckNarrow:
        if (cell.attr.flags & cfLineDrawing) {
          // Drawn in every blink phase.
          const char16_t glyph = LineDrawGlyph(cell.ch.lead, terminal.LangType);
          if (glyph)
            DrawCell(glyph, c.fg, c.bg, kLineDrawing, 0, x);
          else
            FillCells(x, 1, c.bg);
        } else if (hidden || Blank(code)) {
          FillCells(x, 1, c.bg);
        } else {
          DrawCell(code, c.fg, c.bg, kNarrow, 0, x);
        }
        break;
      default:  // a right half without its left, a pending lead byte: background only
        FillCells(x, 1, c.bg);
        break;
    }
  }
  // Device pixels onto the same device pixels (the band's edges are whole device
  // pixels), as a copy: undoing the painter's scale spares the raster engine a scaled draw.
  const QTransform world = painter.worldTransform();
  if (ratio_ != 1) painter.setWorldTransform(QTransform::fromScale(1 / ratio_, 1 / ratio_), true);
  painter.drawImage(QPoint(0, row * device_.height), row_, QRect(0, 0, terminal.FCols * w, device_.height));
  if (ratio_ != 1) painter.setWorldTransform(world);
  return blinkSeen;
}

}  // namespace quill
