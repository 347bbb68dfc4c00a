#include "app/remote_login_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace quill {

namespace {

QLineEdit* MakeEdit(QWidget* parent, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setMaxLength(TRemoteLoginDialog::kMaxLength);
  edit->setMinimumWidth(180);
  return edit;
}

}  // namespace

TRemoteLoginDialog::TRemoteLoginDialog(const QString& userName, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Remote Login"));
  edtUserName = MakeEdit(this, userName);
  edtPassword = MakeEdit(this, QString());
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*" for each character
  // Not to be kept by an input method's history.
  edtPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("&User Name:"), edtUserName);
  form->addRow(QStringLiteral("&Password:"), edtPassword);
  form->addRow(buttons);
  setFixedSize(sizeHint());
  edtUserName->setFocus();
}

QString TRemoteLoginDialog::UserName() const { return edtUserName->text(); }
QString TRemoteLoginDialog::Password() const { return edtPassword->text(); }

bool RemoteLogin(QWidget* parent, QString& userName, QString& password) {
  TRemoteLoginDialog dialog(userName, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  userName = dialog.UserName();
  password = dialog.Password();
  return true;
}

}  // namespace quill
