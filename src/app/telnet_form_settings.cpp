// Start-up settings and the values written when the window closes.
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include "app/telnet_form.h"
#include "view/picture_preview.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

// A window whose title bar lies off every screen (an edited file, a screen since
// unplugged) could not be dragged back: such a stored position is not used. A little
// beyond a screen's edge, as a user may leave it, is fine.
bool Reachable(QPoint topLeft) {
  constexpr int kGrip = 100;  // enough of the title bar to take hold of
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().adjusted(-kGrip, -kGrip / 4, -kGrip, -kGrip).contains(topLeft)) return true;
  return false;
}

}  // namespace

void TTelnetForm::LoadSettings() {
  HostHistory.clear();
  FParams.FPort = 23;
  const StoredSettings stored = store_.Load();
  if (stored.top || stored.left) {
    const QPoint position(stored.left.value_or(x()), stored.top.value_or(y()));
    if (Reachable(position)) move(position);
  }
  FHistoryCount = stored.historyCount;
  HostHistory = stored.hosts;
  BuildHistoryMenu();
  if (stored.caretStyle) {
    QuillmereTelnet->WriteCaretStyle(*stored.caretStyle);
    (*stored.caretStyle == TCaretStyle::csBlock ? miTermCaretBlock : miTermCaretLine)->setChecked(true);
  }
  if (stored.doubleByteCursor) {
    QuillmereTelnet->WriteDoubleByteCursor(*stored.doubleByteCursor);
    DoubleByteCursor1->setChecked(*stored.doubleByteCursor);
  }
  if (stored.picturePreview) {
    PicturePreview1->setChecked(*stored.picturePreview);
    ApplyPicturePreview(*stored.picturePreview);
  }
  if (!stored.fontName.isEmpty()) FontDialog.setFamily(stored.fontName);
  if (stored.fontSize) FontDialog.setPointSize(*stored.fontSize);
  if (stored.fontCharset) fontCharset_ = *stored.fontCharset;
  if (stored.colourEscapeKey) colourEscapeKey_ = *stored.colourEscapeKey;
  QuillmereTelnet->setFont(FontDialog);
  if (!stored.logFile.isEmpty()) {
    saveFileName_ = stored.logFile;
  } else {
    // The program's own folder is not writable once installed.
    saveFileName_ = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Telnet.log"));
  }
  for (QAction* hidden : {miTermLine, miTermStartLog, miTermStopLog, DumpBuffer1}) hidden->setVisible(true);
  LoadBrowseSettings();
  QuillmereTelnetResize(QuillmereTelnet);
  miTermScaleToWindow->setChecked(stored.scaleToWindow);
}

void TTelnetForm::ApplyPicturePreview(bool on) {
  QuillmereTelnet->Preview().SetEnabled(on);
  for (TQuillmereTelnet* session : FSessions)
    if (session) session->Preview().SetEnabled(on);
}

void TTelnetForm::SaveAtClose() { store_.SaveWindowAndHistory(y(), x(), HostHistory); }

}  // namespace quill
