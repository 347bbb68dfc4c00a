// The Edit menu's Find..., Export Screen... and Copy with Colours.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QSaveFile>

#include "app/find_bar.h"
#include "app/message_box.h"
#include "app/telnet_form.h"
#include "export/ansi_screen.h"
#include "export/html_screen.h"
#include "view/quillmere_telnet.h"
#include "view/screen_image.h"

namespace quill {

namespace {

enum class ExportFormat { Png, Html, Ans };

constexpr struct {
  ExportFormat format;
  const char* filter;
  const char* suffix;
} kExportFormats[] = {
    {ExportFormat::Png, "PNG picture (*.png)", "png"},
    {ExportFormat::Html, "HTML page (*.html *.htm)", "html"},
    {ExportFormat::Ans, "ANSI text (*.ans)", "ans"},
};

// The format a file name asks for by its suffix, else the dialog's filter's.
ExportFormat FormatOf(const QString& file, const QString& filter) {
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == QLatin1String("htm")) return ExportFormat::Html;
  for (const auto& f : kExportFormats)
    if (suffix == QLatin1String(f.suffix)) return f.format;
  for (const auto& f : kExportFormats)
    if (filter == QLatin1String(f.filter)) return f.format;
  return ExportFormat::Png;
}

QByteArray ExportBytes(const TQuillmereTelnet& view, ExportFormat format) {
  const Terminal& term = view.Session().Term();
  if (format == ExportFormat::Html) return QByteArray::fromStdString(ScreenHtml(term));
  if (format == ExportFormat::Ans) return QByteArray::fromStdString(ScreenAnsi(term));
  return {};
}

}  // namespace

void TTelnetForm::CreateFindExportItems() {
  // Beside Copy and Select All, before the page's own items.
  QAction* before = nullptr;
  for (QAction* action : miEdit->actions())
    if (action->objectName() == QLatin1String("miEditLine")) before = action;
  const auto item = [&](const char* name, const QString& caption) {
    auto* action = new QAction(caption, miEdit);
    action->setObjectName(QString::fromLatin1(name));
    miEdit->insertAction(before, action);
    return action;
  };
  QAction* copyColours = item("miEditCopyColours", QStringLiteral("Copy with C&olours"));
  miEdit->insertSeparator(before)->setObjectName(QStringLiteral("miEditFindLine"));
  QAction* find = item("miEditFind", QStringLiteral("&Find..."));
  find->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
  QAction* exportScreen = item("miEditExport", QStringLiteral("E&xport Screen..."));
  connect(find, &QAction::triggered, this, [this] { FindBar::Open(*CurrentSession()); });
  connect(exportScreen, &QAction::triggered, this, &TTelnetForm::ExportScreen);
  connect(copyColours, &QAction::triggered, this, [this] {
    const Terminal& term = CurrentSession()->Session().Term();
    const std::u16string text = SelectionAnsi(term, term.View().Sel(), colourEscapeKey_);
    if (!text.empty()) QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
  });
  connect(miEdit, &QMenu::aboutToShow, this,
          [this, copyColours] { copyColours->setEnabled(CurrentSession()->HasSelection()); });
}

void TTelnetForm::ExportScreen() {
  QStringList filters;
  for (const auto& f : kExportFormats) filters << QString::fromLatin1(f.filter);
  QFileDialog dialog(this, QStringLiteral("Export Screen"));
  dialog.setObjectName(QStringLiteral("exportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QStringLiteral("png"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    dialog.setDefaultSuffix(QLatin1String(kExportFormats[size_t(FormatOf({}, filter))].suffix));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().constFirst();
  const ExportFormat format = FormatOf(file, dialog.selectedNameFilter());
  const TQuillmereTelnet& view = *CurrentSession();
  bool written = false;
  if (format == ExportFormat::Png) {
    // The blink phase that shows the text.
    const QImage image = PaintScreenImage(view.Session().Term(), view.font(), view.RowSpacing(), false);
    written = !image.isNull() && image.save(file, "PNG");
  } else {
    QSaveFile out(file);
    written = out.open(QIODevice::WriteOnly) && out.write(ExportBytes(view, format)) >= 0 && out.commit();
  }
  if (!written)
    ShowMessageBox(this, QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                   QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(file)));
}

}  // namespace quill
