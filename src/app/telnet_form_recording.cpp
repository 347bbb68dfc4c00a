// Terminal > Record Session... and Connect > Play Recording...: asciicast v2 files of
// what the host showed, and pages that play them.
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "app/message_box.h"
#include "app/playback_tab.h"
#include "app/telnet_form.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

QString AskCastFile(QWidget* parent, const QString& title, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, title, QString(), QStringLiteral("asciicast recording (*.cast)"));
  dialog.setAcceptMode(mode);
  dialog.setDefaultSuffix(QStringLiteral("cast"));
  if (mode == QFileDialog::AcceptOpen) dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void TTelnetForm::miTermRecordClick() {
  const QString file = AskCastFile(this, QStringLiteral("Record Session"), QFileDialog::AcceptSave);
  if (file.isEmpty()) return;
  const QString caption = PageExtControl1->tabText(PageExtControl1->currentIndex());
  if (const std::optional<QString> failure = CurrentSession()->Session().StartRecording(
          QFile::encodeName(file).toStdString(), caption, miTermRecordKeys->isChecked()))
    ShowMessageBox(this, QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), *failure);
}

void TTelnetForm::miConnectPlayClick() {
  const QString file = AskCastFile(this, QStringLiteral("Play Recording"), QFileDialog::AcceptOpen);
  if (file.isEmpty()) return;
  std::ifstream in(QFile::encodeName(file).toStdString(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  try {
    PlayRecording(ReadCast(text.str()), QFileInfo(file).completeBaseName());
  } catch (const CastFormatError& error) {
    ShowMessageBox(this, QMessageBox::Warning, QStringLiteral("Play Recording"),
                   QStringLiteral("%1: %2").arg(file, QString::fromStdString(error.what())));
  }
}

PlaybackTab* TTelnetForm::PlayRecording(CastRecording recording, const QString& caption) {
  TQuillmereTelnet* view = CurrentSession();
  if (PageBusy(view)) view = NewSessionTab();
  if (!view) return nullptr;
  std::unique_ptr<PlaybackTab>& tab = playbackTabs_[size_t(SlotOf(view))];
  tab = std::make_unique<PlaybackTab>(*view, std::move(recording));
  connect(tab.get(), &PlaybackTab::closeRequested, this, [this, &tab] {
    // Not from inside the bar's own click.
    QTimer::singleShot(0, this, [this, &tab] {
      tab.reset();
      SetActiveCaption(QStringLiteral("No Connection"));
    });
  });
  SetActiveCaption(QStringLiteral("▶ ") + caption);
  return tab.get();
}

}  // namespace quill
