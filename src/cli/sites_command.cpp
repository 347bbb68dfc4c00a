#include "cli/sites_command.h"

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include <string.h>

#include "cli/options.h"
#include "cli/qt_tool.h"
#include "cli/secret_file.h"
#include "cli/sites_options.h"
#include "keyring/keyring.h"
#include "sitebook/site_store.h"
#include "sitebook/site_transfer.h"
#include "sites/site_fields.h"
#include "text/visible_text.h"

namespace quill::cli {

namespace {

constexpr std::string_view kDetails =
    "  The book is $XDG_CONFIG_HOME/Quillmere/sites.ini (else ~/.config/...).\n"
    "  URL: telnet://host[:port] (23), ssh://[user@]host[:port] (22), telnets://host[:port] (992,\n"
    "  Telnet over TLS), ws://host[:port][/path] (80), wss://host[:port][/path] (443, WebSocket);\n"
    "  an IPv6 address in brackets. Names are unique with letter case aside.\n"
    "  --origin: the Origin header a ws:// or wss:// site sends (none by default). --proxy: the\n"
    "  site connects through that SOCKS5 or HTTP CONNECT proxy; --proxy-password-file puts the\n"
    "  proxy's password in the keyring (key: 'proxy ' and the proxy as sites list shows it).\n"
    "  add: a name the book has already is refused unless --replace, which replaces that site in\n"
    "  its place (its stored password stays). Defaults: big5, ansi, dup-login keep, anti-idle 180\n"
    "  seconds (0 is off) with a text that moves nothing, reconnect off, resume on, double-byte\n"
    "  cursor off, preview on, notify on, mouse off. TEXT takes the escapes of connect --send (\\r is Enter).\n"
    "  --mouse: clicks and the wheel browse PTT-family menus, lists and articles. --dim-ids: user\n"
    "  ids whose push lines and articles are dimmed; --highlight: ids or keywords to highlight,\n"
    "  one a line (\\n between them), /.../ a regular expression.\n"
    "  --login-steps: a Telnet site's own login in place of the prompt recognisers, steps split\n"
    "  at |: expect:TEXT waits until TEXT shows, send:TEXT types it, password types the stored\n"
    "  password while the text of the expect step before it is at the cursor. TEXT takes the\n"
    "  escapes of --send and \\| for a | of its own. The post-login keys follow the last step.\n"
    "  e.g. 'expect:login:|send:guest\\r|expect:Password:|password'\n"
    "  --password-file: its first line goes to the desktop's keyring (service QuillmereTelnet,\n"
    "  key = the site's name), never to a file. remove also deletes the site's password.\n"
    "  list: one site a line: name, address, lang, then key=value for every other setting,\n"
    "  separated by tabs. No password is ever shown.\n"
    "  export writes the book to FILE in the same form; import adds FILE's sites at the end.\n"
    "  A name in both: nothing is imported and each such name is shown, unless --replace.\n"
    "  An unreadable or corrupt book is reported and left as it is; nothing is written then.\n"
    "  Exit status: 0 done, 1 refused (a name in the book already, no such site, an unreadable\n"
    "  book or file, a file that cannot be written), 2 bad arguments, 4 the book was changed\n"
    "  but no keyring was reachable for the password.\n";

constexpr int kRefused = 1;
constexpr int kNoKeyring = 4;

void Print(std::FILE* out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  std::fprintf(out, "%s\n", VisibleText(std::string_view(utf8.constData(), size_t(utf8.size()))).c_str());
}

int Refuse(const QString& message) {
  Print(stderr, QStringLiteral("quillmere-cli sites: ") + message);
  return kRefused;
}

QString Name(const Site& site) { return QString::fromStdString(site.name); }

// What the keyring said, on stderr; the exit status that goes with it.
int KeyringOutcome(const KeyringResult& result) {
  switch (result.status) {
    case KeyringStatus::Ok:
    case KeyringStatus::NotFound: return 0;
    case KeyringStatus::Unreachable:
      Print(stderr, QStringLiteral("quillmere-cli sites: ") + QString::fromLatin1(kNoKeyringNotice));
      return kNoKeyring;
    case KeyringStatus::Failed: return Refuse(QStringLiteral("the keyring refused: ") + result.message);
  }
  return kRefused;
}

int Add(const SitesOptions& options, SiteBook& book, const SiteStore& store) {
  std::string password;
  if (!options.passwordFile.empty()) password = ReadSecretLine(options.passwordFile);
  const int existing = book.Find(options.site.name);
  const QString oldName = existing >= 0 ? Name(book.Records()[size_t(existing)].site) : QString();
  try {
    book.Add(options.site, options.replace);
  } catch (const SiteError& error) {
    return Refuse(QString::fromStdString(error.what()) + QStringLiteral(" (--replace replaces it)"));
  }
  if (const QString error = store.Save(book); !error.isEmpty()) return Refuse(error);
  int status = 0;
  const Keyring keyring;
  if (!oldName.isEmpty() && oldName != Name(options.site)) status = KeyringOutcome(keyring.Move(oldName, Name(options.site)));
  if (!options.passwordFile.empty() && status == 0) status = KeyringOutcome(keyring.Store(Name(options.site), password));
  explicit_bzero(password.data(), password.size());
  if (!options.proxyPasswordFile.empty() && status == 0) {
    std::string proxyPassword = ReadSecretLine(options.proxyPasswordFile);
    status = KeyringOutcome(keyring.Store(QString::fromStdString(ProxyKeyringName(*options.site.proxy)), proxyPassword));
    explicit_bzero(proxyPassword.data(), proxyPassword.size());
  }
  return status;
}

int Import(const SitesOptions& options, SiteBook& book, const SiteStore& store) {
  const ImportResult result = ImportSites(book, QString::fromStdString(options.file), options.replace);
  if (!result.error.isEmpty()) return Refuse(result.error);
  if (!result.clashes.isEmpty() && !options.replace) {
    for (const QString& name : result.clashes) Print(stderr, QStringLiteral("quillmere-cli sites: '%1' is in the book already").arg(name));
    return Refuse(QStringLiteral("nothing imported (--replace replaces those sites)"));
  }
  if (const QString error = store.Save(book); !error.isEmpty()) return Refuse(error);
  Print(stdout, QStringLiteral("imported %1 site(s), replaced %2").arg(result.added).arg(result.replaced));
  return 0;
}

int RunSites(std::span<char* const> args) {
  int argc = 1;
  char name[] = "quillmere-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);  // the keyring talks over D-Bus
  SitesOptions options;
  try {
    options = ParseSitesOptions(args);
  } catch (const ArgumentError& error) {
    std::fprintf(stderr, "quillmere-cli sites: %s\n", VisibleText(error.what()).c_str());
    return kBadArguments;
  }
  if (options.help) {
    std::printf("usage: quillmere-cli %.*s\n%.*s", int(kSitesUsage.size()), kSitesUsage.data(), int(kDetails.size()),
                kDetails.data());
    return 0;
  }
  const SiteStore store;
  SiteStore::Loaded loaded = store.Load();
  if (!loaded.error.isEmpty()) return Refuse(loaded.error);
  SiteBook& book = loaded.book;
  try {
    switch (options.action) {
      case SitesOptions::List:
        for (const SiteRecord& record : book.Records()) std::printf("%s\n", SiteListLine(record.site).c_str());
        return 0;
      case SitesOptions::Add: return Add(options, book, store);
      case SitesOptions::Remove: {
        const int index = book.Find(options.site.name);
        if (index < 0) return Refuse(QStringLiteral("no site called '%1'").arg(Name(options.site)));
        const QString removed = Name(book.Records()[size_t(index)].site);
        book.Remove(options.site.name);
        if (const QString error = store.Save(book); !error.isEmpty()) return Refuse(error);
        return KeyringOutcome(Keyring().Remove(removed));
      }
      case SitesOptions::Export:
        if (const QString error = ExportSites(book, QString::fromStdString(options.file)); !error.isEmpty())
          return Refuse(error);
        return 0;
      case SitesOptions::Import: return Import(options, book, store);
    }
  } catch (const ArgumentError& error) {
    std::fprintf(stderr, "quillmere-cli sites: %s\n", VisibleText(error.what()).c_str());
    return kBadArguments;
  }
  return kBadArguments;
}

}  // namespace

const Command kSitesCommand{"sites", kSitesUsage, &RunSites};

}  // namespace quill::cli
