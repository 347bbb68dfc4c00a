#include "app/proxy_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/password_edit.h"
#include "sites/site.h"
#include "sites/site_values.h"

namespace quill {

ProxyDialog::ProxyDialog(QWidget* parent, const std::optional<ProxyAddress>& proxy, bool passwordStored)
    : QDialog(parent), result_(proxy) {
  setObjectName(QStringLiteral("ProxyDialog"));
  setWindowTitle(QStringLiteral("Proxy"));
  auto* form = new QFormLayout(this);
  edtAddress = new QLineEdit(proxy ? QString::fromStdString(FormatProxyAddress(*proxy)) : QString(), this);
  edtAddress->setObjectName(QStringLiteral("address"));
  edtAddress->setMinimumWidth(300);
  edtAddress->setPlaceholderText(QStringLiteral("none: connect directly"));
  edtAddress->setToolTip(QStringLiteral("socks5://[user@]host:port or http://[user@]host:port (HTTP CONNECT); "
                                        "a site with a proxy of its own uses that one"));
  form->addRow(QStringLiteral("&Address:"), edtAddress);
  edtPassword = MakePasswordEdit(this, QStringLiteral("password"),
                                 passwordStored ? QStringLiteral("stored in the keyring; empty keeps it")
                                                : QStringLiteral("for a proxy with a user"));
  form->addRow(QStringLiteral("&Password:"), edtPassword);
  lblError = new QLabel(this);
  lblError->setObjectName(QStringLiteral("error"));
  lblError->setStyleSheet(QStringLiteral("color: #b00000"));
  lblError->setWordWrap(true);
  form->addRow(lblError);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &ProxyDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

QString ProxyDialog::NewPassword() const { return result_ ? edtPassword->text() : QString(); }

void ProxyDialog::accept() {
  try {
    std::optional<ProxyAddress> proxy = ParseSiteProxy("address", edtAddress->text().trimmed().toStdString());
    if (!edtPassword->text().isEmpty() && !(proxy && !proxy->user.empty()))
      throw SiteError("a password needs a proxy with a user (socks5://user@host:port)");
    result_ = std::move(proxy);
  } catch (const SiteError& error) {
    lblError->setText(QString::fromStdString(error.what()));
    return;
  }
  QDialog::accept();
}

}  // namespace quill
