#pragma once
// The program's default proxy: every connection the window makes goes through it, except
// a site of the book that names a proxy of its own. The address lives in the settings
// file; the password of a proxy with a user never does: it is in the keyring under
// ProxyKeyringName (sites/proxy_address.h).
#include <optional>

#include "app/settings_store.h"
#include "sites/proxy_address.h"

namespace quill {

// None when none is set, or the stored text is no proxy address.
std::optional<ProxyAddress> LoadDefaultProxy(const SettingsStore& store);
void SaveDefaultProxy(const SettingsStore& store, const std::optional<ProxyAddress>& proxy);

}  // namespace quill
