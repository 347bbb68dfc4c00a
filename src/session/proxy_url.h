#pragma once
// The Qt proxy a session connects through, made from a proxy address and its password.
#include <QNetworkProxy>
#include <QString>
#include <string>

#include "sites/proxy_address.h"

namespace quill {

QNetworkProxy MakeProxy(const ProxyAddress& address, const std::string& password);

// The proxy as messages name it: scheme, host and port (never the password).
QString ProxyName(const QNetworkProxy& proxy);

}  // namespace quill
