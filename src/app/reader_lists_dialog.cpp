#include "app/reader_lists_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/message_box.h"

namespace quill {

ReaderListsDialog::ReaderListsDialog(QWidget* parent, const QString& scope, const QString& dimIds,
                                     const QString& highlights)
    : QDialog(parent), dim_(new QPlainTextEdit(dimIds, this)), highlight_(new QPlainTextEdit(highlights, this)) {
  setObjectName(QStringLiteral("ReaderListsDialog"));
  setWindowTitle(QStringLiteral("Reader Lists"));
  dim_->setObjectName(QStringLiteral("dimIds"));
  highlight_->setObjectName(QStringLiteral("highlights"));
  for (QPlainTextEdit* edit : {dim_, highlight_}) {
    edit->setTabChangesFocus(true);
    edit->setMinimumSize(320, 110);
  }
  auto* form = new QFormLayout(this);
  form->addRow(new QLabel(QStringLiteral("For %1. Push lines and article-list authors are drawn differently; "
                                         "the text itself stays as the host sent it.")
                              .arg(VisibleMessage(scope)),
                          this));
  auto* dimLabel = new QLabel(QStringLiteral("&Dim these user ids:"), this);
  dimLabel->setBuddy(dim_);
  form->addRow(dimLabel, dim_);
  auto* highlightLabel =
      new QLabel(QStringLiteral("&Highlight these ids or keywords,\none a line (/.../ a regular expression):"), this);
  highlightLabel->setBuddy(highlight_);
  form->addRow(highlightLabel, highlight_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

QString ReaderListsDialog::DimIds() const { return dim_->toPlainText(); }
QString ReaderListsDialog::Highlights() const { return highlight_->toPlainText(); }

void ReaderListsDialog::accept() {
  try {
    lists_ = std::make_shared<ReaderLists>(
        ReaderLists::Parse(DimIds().toStdU16String(), Highlights().toStdU16String()));
  } catch (const ReaderListError& error) {
    ShowMessageBox(this, QMessageBox::Warning, windowTitle(), VisibleMessage(QString::fromUtf8(error.what())));
    highlight_->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace quill
