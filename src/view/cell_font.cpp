#include "view/cell_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QStringList>
#include <cmath>

namespace quill {

namespace {

const QString kMingFace = QStringLiteral("Noto Sans Mono CJK TC");
const QString kKaiFace = QStringLiteral("AR PL UKai TW");
const QString kSongFace = QStringLiteral("Noto Sans Mono CJK SC");
const QString kKaiSimplifiedFace = QStringLiteral("AR PL UKai CN");

// Windows faces, by their Chinese and English names, and the installed face for each.
const QHash<QString, QString>& FaceMap() {
  static const QHash<QString, QString> map{
      {QStringLiteral("Fixedsys"), kMingFace},
      {QStringLiteral("細明體"), kMingFace},
      {QStringLiteral("新細明體"), kMingFace},
      {QStringLiteral("細明體_HKSCS"), kMingFace},
      {QStringLiteral("MingLiU"), kMingFace},
      {QStringLiteral("PMingLiU"), kMingFace},
      {QStringLiteral("MingLiU_HKSCS"), kMingFace},
      {QStringLiteral("標楷體"), kKaiFace},
      {QStringLiteral("DFKai-SB"), kKaiFace},
      {QStringLiteral("宋体"), kSongFace},
      {QStringLiteral("新宋体"), kSongFace},
      {QStringLiteral("SimSun"), kSongFace},
      {QStringLiteral("NSimSun"), kSongFace},
      {QStringLiteral("楷体"), kKaiSimplifiedFace},
      {QStringLiteral("KaiTi"), kKaiSimplifiedFace},
  };
  return map;
}

}  // namespace

QFont RenderFontFor(const QFont& stored) {
  QString family = FaceMap().value(stored.family());
  // Other installed faces are used as they are; unknown ones get the Ming face.
  if (family.isEmpty()) family = QFontDatabase::hasFamily(stored.family()) ? stored.family() : kMingFace;
  if (!QFontDatabase::hasFamily(family)) family = kMingFace;
  QFont font(family);
  font.setPixelSize(stored.pixelSize() > 0 ? stored.pixelSize() : QFontInfo(stored).pixelSize());
  font.setStyleHint(QFont::TypeWriter);
  font.setKerning(false);
  return font;
}

CellMetrics MeasureCell(const QRawFont& font, uint8_t rowSpacing) {
  CellMetrics m;
  quint32 zero = 0;
  int count = 1;
  const QChar zeroChar(u'0');
  QPointF advance;
  if (font.glyphIndexesForChars(&zeroChar, 1, &zero, &count) && count == 1 &&
      font.advancesForGlyphIndexes(&zero, &advance, 1))
    m.width = int(std::lround(advance.x()));
  if (m.width <= 0) m.width = int(std::lround(font.averageCharWidth()));
  int top = int(std::lround(font.ascent()));
  int bottom = int(std::lround(font.descent()));
  if (font.supportsCharacter(QChar(u'█'))) {
    quint32 block = 0;
    const QChar blockChar(u'█');
    font.glyphIndexesForChars(&blockChar, 1, &block, &count);
    const QRectF box = font.boundingRect(block);
    if (box.height() > 0) {
      top = int(std::lround(-box.top()));
      bottom = int(std::lround(box.bottom()));
    }
  }
  m.baseline = top;
  m.height = top + bottom + rowSpacing;
  return m;
}

}  // namespace quill
