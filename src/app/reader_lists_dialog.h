#pragma once
// Edit > Reader Lists...: the ids to dim and the ids, keywords or expressions to
// highlight, one a line. A list that cannot be used is refused with the reason.
#include <QDialog>
#include <memory>

#include "bbs/reader_lists.h"

class QPlainTextEdit;

namespace quill {

class ReaderListsDialog : public QDialog {
  Q_OBJECT

 public:
  // scope: whose lists they are (a site's name, or all other pages).
  ReaderListsDialog(QWidget* parent, const QString& scope, const QString& dimIds, const QString& highlights);

  QString DimIds() const;
  QString Highlights() const;
  // The lists accepted.
  std::shared_ptr<const ReaderLists> Lists() const { return lists_; }

  void accept() override;

 private:
  QPlainTextEdit* dim_;
  QPlainTextEdit* highlight_;
  std::shared_ptr<const ReaderLists> lists_;
};

}  // namespace quill
