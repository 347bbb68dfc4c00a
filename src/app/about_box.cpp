#include "app/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "app/memory_status.h"
#include "app/shell_fonts.h"

namespace quill {

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About..."));
  setFont(ShellFont(QStringLiteral("細明體"), 12));
  setFixedSize(394, 284);
  Label1 = MakeLabel(this, QStringLiteral("QuillmereTelnet ver:1.0.5"), 75, 50);
  Label4 = MakeLabel(this, QStringLiteral("Just use it in your way."), 75, 149);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(74, 176, 311, 2);
  Label5 = MakeLabel(this, QString(), 80, 200);
  Label6 = MakeLabel(this, QString(), 80, 224);
  auto* button = new QPushButton(QStringLiteral("OK"), this);
  button->setGeometry(303, 247, 77, 28);
  button->setDefault(true);
  connect(button, &QPushButton::clicked, this, &QDialog::accept);  // Escape rejects, which closes it too
}

QString MemorySizeText(uint64_t kib) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  return locale.toString(qulonglong(kib)) + QStringLiteral(" KB");
}

void TfrmAbout::UpdateMemoryLabels() {
  const MemoryStatus status = ReadMemoryStatus().value_or(MemoryStatus{});
  Label5->setText(QStringLiteral("Windows memory size:   %1").arg(MemorySizeText(status.totalKiB)));
  Label6->setText(QStringLiteral("resouce usage:           %1%").arg(status.loadPercent));
  Label5->adjustSize();
  Label6->adjustSize();
}

}  // namespace quill
