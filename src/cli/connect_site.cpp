#include "cli/connect_site.h"

#include <cstdio>

#include "cli/options.h"
#include "keyring/keyring.h"
#include "session/site_runner.h"
#include "sitebook/site_store.h"
#include "sites/site_values.h"
#include "text/visible_text.h"

namespace quill::cli {

namespace {

void Notice(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  std::fprintf(stderr, "quillmere-cli connect: %s\n",
               VisibleText(std::string_view(utf8.constData(), size_t(utf8.size()))).c_str());
}

}  // namespace

std::string ProxyPasswordFromKeyring(const Site& site) {
  if (!site.proxy || site.proxy->user.empty()) return {};
  KeyringResult stored = Keyring().Read(QString::fromStdString(ProxyKeyringName(*site.proxy)));
  if (stored.status == KeyringStatus::Failed) Notice(QStringLiteral("the keyring refused: ") + stored.message);
  return std::move(stored.secret);
}

Site ApplySite(ConnectOptions& options, std::string& password) {
  const SiteStore::Loaded loaded = SiteStore().Load();
  if (!loaded.error.isEmpty()) throw ArgumentError(loaded.error.toStdString());
  const int index = loaded.book.Find(options.site);
  if (index < 0) throw ArgumentError("no site called " + QuotedVisible(options.site) + " in the site book");
  Site site = loaded.book.Records()[size_t(index)].site;
  options.protocol = CryptTypeOf(site.address.protocol);
  options.host = site.address.host;
  options.port = site.address.port;
  if (!options.langGiven) options.lang = site.lang;
  if (!options.termGiven) options.termType = site.termType;
  if (options.user.empty()) options.user = LoginUser(site);
  site.lang = options.lang;
  site.termType = options.termType;
  (site.address.protocol == SiteProtocol::Ssh ? site.address.user : site.user) = options.user;
  const bool webSocket = options.protocol == TCryptType::WS || options.protocol == TCryptType::WSS;
  if (!webSocket && (options.pathGiven || options.originGiven))
    throw ArgumentError("--path and --origin serve ws and wss sites only");
  if (options.pathGiven) site.address.path = options.path;
  if (options.originGiven) site.origin = options.origin;
  if (!options.proxy.empty()) {
    try {
      site.proxy = ParseSiteProxy("--proxy", options.proxy);
    } catch (const SiteError& error) {
      throw ArgumentError(error.what());
    }
  }
  if (!options.passwordFile.empty()) return site;
  KeyringResult stored = Keyring().Read(QString::fromStdString(site.name));
  switch (stored.status) {
    case KeyringStatus::Ok: password.swap(stored.secret); break;
    case KeyringStatus::NotFound: break;
    case KeyringStatus::Unreachable: Notice(QString::fromLatin1(kNoKeyringNotice)); break;
    case KeyringStatus::Failed: Notice(QStringLiteral("the keyring refused: ") + stored.message); break;
  }
  return site;
}

}  // namespace quill::cli
