#pragma once
// Connect > Proxy...: the default proxy's address and, for a proxy with a user, its
// password (for the keyring; never shown, never in the settings file).
#include <QDialog>
#include <QString>
#include <optional>

#include "sites/proxy_address.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quill {

class ProxyDialog : public QDialog {
  Q_OBJECT

 public:
  ProxyDialog(QWidget* parent, const std::optional<ProxyAddress>& proxy, bool passwordStored);

  // After Accepted: the proxy (none: connect directly) and the password typed (empty:
  // keep the stored one).
  const std::optional<ProxyAddress>& Result() const { return result_; }
  QString NewPassword() const;

  QLineEdit* edtAddress;
  QLineEdit* edtPassword;
  QLabel* lblError;

  void accept() override;

 private:
  std::optional<ProxyAddress> result_;
};

}  // namespace quill
