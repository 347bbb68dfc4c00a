#pragma once
// A line edit for a secret: masked, and no input method keeps or predicts what is typed.
#include <QLineEdit>

namespace quill {

inline QLineEdit* MakePasswordEdit(QWidget* parent, const QString& objectName, const QString& placeholder) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(objectName);
  edit->setEchoMode(QLineEdit::Password);
  edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  edit->setPlaceholderText(placeholder);
  return edit;
}

}  // namespace quill
