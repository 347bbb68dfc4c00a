#pragma once
// The remote-login dialog: user name and password of an SSH connection.
#include <QDialog>
#include <QString>

class QLineEdit;

namespace quill {

class TRemoteLoginDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 31;

  // The user-name edit starts with userName and has the focus.
  explicit TRemoteLoginDialog(const QString& userName, QWidget* parent = nullptr);

  QString UserName() const;
  QString Password() const;

  QLineEdit* edtUserName;
  QLineEdit* edtPassword;
};

// Asks for both; false when cancelled. Empty answers are passed on as they are.
bool RemoteLogin(QWidget* parent, QString& userName, QString& password);

}  // namespace quill
