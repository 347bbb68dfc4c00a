// Connect > Proxy...: the default proxy every connection of the window goes through.
#include <string.h>

#include "app/proxy_dialog.h"
#include "app/proxy_setting.h"
#include "app/telnet_form.h"
#include "session/proxy_url.h"
#include "view/quillmere_telnet.h"

namespace quill {

void TTelnetForm::miConnectProxyClick() {
  const std::optional<ProxyAddress> proxy = LoadDefaultProxy(store_);
  const bool stored = proxy && !proxy->user.empty() && passwords_.Stored(QString::fromStdString(ProxyKeyringName(*proxy)));
  ProxyDialog dialog(this, proxy, stored);
  if (dialog.exec() != QDialog::Accepted) return;
  SaveDefaultProxy(store_, dialog.Result());
  if (const QString password = dialog.NewPassword(); !password.isEmpty())
    passwords_.Store(QString::fromStdString(ProxyKeyringName(*dialog.Result())), password.toStdString());
}

void TTelnetForm::ApplyDefaultProxy(TQuillmereTelnet* session) {
  const std::optional<ProxyAddress> proxy = LoadDefaultProxy(store_);
  if (!proxy) {
    session->Session().SetProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    return;
  }
  std::string password;
  if (!proxy->user.empty()) {
    if (std::optional<std::string> stored = passwords_.Read(QString::fromStdString(ProxyKeyringName(*proxy))))
      password.swap(*stored);
  }
  session->Session().SetProxy(MakeProxy(*proxy, password));
  explicit_bzero(password.data(), password.size());
}

}  // namespace quill
