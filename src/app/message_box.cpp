#include "app/message_box.h"

#include <string_view>

#include "text/visible_text.h"

namespace quill {

namespace {

// A box of this much text stays far smaller than any screen: about fifteen lines of
// wrapped text.
constexpr qsizetype kMaxCharacters = 1000;

}  // namespace

QString VisibleMessage(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return QString::fromStdString(VisibleText(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

QString ShortMessage(const QString& text) {
  if (text.size() <= kMaxCharacters) return text;
  qsizetype cut = kMaxCharacters;
  if (text[cut - 1].isHighSurrogate()) --cut;  // not half a character
  return text.left(cut) + QStringLiteral("… (%1 characters)").arg(text.size());
}

void ShowSessionMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
  const QString visible = VisibleMessage(text);
  QMessageBox box(icon, caption, ShortMessage(visible), QMessageBox::Ok, parent);
  if (box.text() != visible) box.setDetailedText(visible);
  box.exec();
}

}  // namespace quill
