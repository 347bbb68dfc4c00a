// The Terminal and Edit commands that open a dialog: caret style, font, recording, and
// renaming the active page; and the About box.
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <optional>

#include "app/about_box.h"
#include "app/font_zoom.h"
#include "app/message_box.h"
#include "app/scale_to_window.h"
#include "app/telnet_form.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

// Fonts are regular: no bold, italic, underline or strike-out.
QFont Regular(QFont font) {
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

// The size in points, also of a font given in pixels.
int PointSize(const QFont& font, int dpi) {
  if (font.pointSize() > 0) return font.pointSize();
  return qRound(font.pixelSize() * 72.0 / dpi);
}

}  // namespace

void TTelnetForm::miTermCaretNoneClick(QAction* item) {
  item->setChecked(true);
  const TCaretStyle style = item->data().toInt() == 2 ? TCaretStyle::csBlock : TCaretStyle::csLine;
  CurrentSession()->WriteCaretStyle(style);
  store_.SaveCaretStyle(style);
}

void TTelnetForm::miTermCaretFontClick() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, Regular(QuillmereTelnet->font()), this);
  if (!ok) return;
  FontDialog = Regular(chosen);
  // A size typed into the dialog is held to the range a start accepts.
  const int size = PointSize(FontDialog, QuillmereTelnet->logicalDpiY());
  if (size < kMinFontSize || size > kMaxFontSize) FontDialog.setPointSize(std::clamp(size, kMinFontSize, kMaxFontSize));
  CurrentSession()->setFont(FontDialog);
  // The first page's font is the one kept across runs.
  const QFont kept = QuillmereTelnet->font();
  store_.SaveFont(kept.family(), PointSize(kept, QuillmereTelnet->logicalDpiY()), fontCharset_);
}

void TTelnetForm::miTermZoomClick(int step) {
  TQuillmereTelnet* session = CurrentSession();
  QFont font = session->font();
  if (step != 0)
    font.setPointSize(ZoomedFontSize(PointSize(font, session->logicalDpiY()), step));
  else if (FontDialog.pointSize() > 0)
    font.setPointSize(FontDialog.pointSize());
  else
    font.setPixelSize(FontDialog.pixelSize());
  session->setFont(font);  // the window fits itself to the new size
}

void TTelnetForm::SetScaleToWindow(bool on) {
  store_.SaveScaleToWindow(on);
  for (QAction* zoom : {miTermZoomIn, miTermZoomOut, miTermActualSize}) zoom->setEnabled(!on);
  if (on) {
    for (int i = 0; i < PageExtControl1->count(); ++i) PageExtControl1->widget(i)->setMinimumSize(0, 0);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else if (isMaximized()) {
    showNormal();
  }
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowMaximizeButtonHint, on);  // hides the window
  if (shown) show();
  scaling_->SetOn(on);
  if (!on) QuillmereTelnetResize(QuillmereTelnet);  // fitted to the fonts again
}

void TTelnetForm::miTermStartLogClick() {
  QFileDialog dialog(this, QStringLiteral("Open Log file"), QFileInfo(saveFileName_).path(),
                     QStringLiteral("Log file (*.LOG)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("LOG"));
  dialog.selectFile(saveFileName_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().constFirst();
  saveFileName_ = file;
  if (const std::optional<QString> failure = CurrentSession()->StartLog(QFile::encodeName(file).toStdString())) {
    ShowMessageBox(this, QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), *failure);
    return;
  }
  store_.SaveLogFile(file);
}

void TTelnetForm::tab1Click() {
  QInputDialog query(this);
  query.setWindowTitle(QStringLiteral("new Tab Name"));
  query.setLabelText(QStringLiteral("Name"));
  query.setTextValue(PageExtControl1->tabText(PageExtControl1->currentIndex()));
  if (auto* edit = query.findChild<QLineEdit*>()) {
    edit->setMaxLength(255);
    edit->selectAll();
  }
  if (query.exec() == QDialog::Accepted) SetActiveCaption(query.textValue());
}

void TTelnetForm::ShowAbout() {
  auto* about = new TfrmAbout(this);
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->UpdateMemoryLabels();
  about->exec();
}

}  // namespace quill
