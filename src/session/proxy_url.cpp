#include "session/proxy_url.h"

namespace quill {

QNetworkProxy MakeProxy(const ProxyAddress& address, const std::string& password) {
  QNetworkProxy proxy(address.kind == ProxyAddress::Kind::Http ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy,
                      QString::fromStdString(address.host), address.port);
  // Host names go to the proxy unresolved: the reader's network may not resolve them.
  proxy.setCapabilities(proxy.capabilities() | QNetworkProxy::HostNameLookupCapability |
                        QNetworkProxy::TunnelingCapability);
  if (!address.user.empty()) {
    proxy.setUser(QString::fromStdString(address.user));
    proxy.setPassword(QString::fromStdString(password));
  }
  return proxy;
}

QString ProxyName(const QNetworkProxy& proxy) {
  const QString scheme = proxy.type() == QNetworkProxy::HttpProxy ? QStringLiteral("http") : QStringLiteral("socks5");
  const QString host = proxy.hostName().contains(u':') ? u'[' + proxy.hostName() + u']' : proxy.hostName();
  return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(proxy.port());
}

}  // namespace quill
