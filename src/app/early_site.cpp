#include "app/early_site.h"

#include <cstring>

#include "app/proxy_setting.h"
#include "app/settings_store.h"
#include "session/early_connection.h"
#include "sitebook/site_store.h"

namespace quill {

void ConnectFirstSiteEarly(int argc, char** argv) {
  // The arguments main hands to the form: --site NAME, in pairs.
  if (argc < 3 || argc % 2 == 0 || std::strcmp(argv[1], "--site") != 0) return;
  const SiteStore::Loaded loaded = SiteStore().Load();
  const int index = loaded.error.isEmpty() ? loaded.book.Find(QString::fromLocal8Bit(argv[2]).toStdString()) : -1;
  if (index < 0) return;
  const Site& site = loaded.book.Records()[size_t(index)].site;
  const bool plain = site.address.protocol == SiteProtocol::Telnet || site.address.protocol == SiteProtocol::Ssh;
  if (plain && !site.proxy && !LoadDefaultProxy(SettingsStore())) StartEarlyConnection(site.address.host, site.address.port);
}

}  // namespace quill
