#include "app/proxy_setting.h"

#include <QSettings>

#include "sites/site.h"

namespace quill {

namespace {

const QString kProxy = QStringLiteral("代理伺服器");

}  // namespace

std::optional<ProxyAddress> LoadDefaultProxy(const SettingsStore& store) {
  const QVariant value = QSettings(store.FilePath(), QSettings::IniFormat).value(kProxy);
  if (value.typeId() != QMetaType::QString || value.toString().isEmpty()) return std::nullopt;
  try {
    return ParseProxyAddress(value.toString().toStdString());
  } catch (const SiteError&) {
    return std::nullopt;  // edited by hand into something else: no proxy rather than a wrong one
  }
}

void SaveDefaultProxy(const SettingsStore& store, const std::optional<ProxyAddress>& proxy) {
  QSettings settings(store.FilePath(), QSettings::IniFormat);
  if (proxy)
    settings.setValue(kProxy, QString::fromStdString(FormatProxyAddress(*proxy)));
  else
    settings.remove(kProxy);
}

}  // namespace quill
