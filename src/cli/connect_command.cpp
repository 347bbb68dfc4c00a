#include "cli/connect_command.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <strings.h>

#include "cli/connect_options.h"
#include "cli/connect_script.h"
#include "cli/connect_site.h"
#include "cli/options.h"
#include "cli/qt_tool.h"
#include "cli/secret_file.h"
#include "session/proxy_url.h"
#include "session/session.h"
#include "session/site_runner.h"

namespace quill::cli {

namespace {

constexpr std::string_view kDetails =
    "  --lang defaults to big5 (uao: Big5-UAO), --term to ansi, --timeout to 10 seconds per step.\n"
    "  ws and wss carry the Telnet stream in WebSocket binary frames to ws[s]://HOST:PORT/P\n"
    "  (--path, default /); --origin sends an Origin header. --proxy connects through a\n"
    "  SOCKS5 proxy (host names resolved by the proxy) or an HTTP CONNECT proxy; a proxy with\n"
    "  a user takes its password from --proxy-password-file (first line).\n"
    "  A site's path, origin and proxy come from the book unless given here; its proxy's\n"
    "  password from the keyring unless --proxy-password-file is given.\n"
    "  --send types its text as keys: \\r is the Enter key; \\n \\e \\t \\\\ \\xHH.\n"
    "  --wait keeps the session live S seconds (at most 86400) before the next step.\n"
    "  --site takes protocol, host, port, lang, term and user from the site book (see sites\n"
    "  --help; options given here win) and the password from the keyring unless\n"
    "  --password-file is given; with no keyring reachable a notice, and the session asks.\n"
    "  A site also logs in by itself, sends its anti-idle text and, with reconnect on,\n"
    "  connects again after a drop (stderr: reconnecting: try N in S s) and returns to the\n"
    "  board; --send steps wait for the login, and every step waits across a reconnect\n"
    "  (its --timeout starts again once the session is back).\n"
    "  SSH logs in with the agent's keys (unless --no-agent), then the --identity files\n"
    "  (default ~/.ssh/id_ed25519, id_ecdsa, id_rsa), keyboard-interactive, the password.\n"
    "  After the steps the session must be established (SSH: the shell open; Telnet, SSL:\n"
    "  the host's first output that changes the screen), within --timeout. The screen is\n"
    "  printed at the end, or as it stood when the connection closed.\n"
    "  Exit status: 0 every step done and the session established, 1 an --expect timed out\n"
    "  or the connection closed before the steps were done, 2 bad arguments, 3 the\n"
    "  connection failed or was refused, no session was established, or a host key was\n"
    "  not accepted, 4 every step done but --send text was dropped (an SSH server did\n"
    "  not take it as fast as it was typed; stderr says so).\n"
    "  --record writes an asciicast v2 file (asciinema's format) of what the host shows, in\n"
    "  UTF-8; --record-input adds the typed keys, except while a password is asked for.\n";

QList<QSslCertificate> ReadAuthorities(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ArgumentError("cannot read " + path + ": " + std::strerror(errno));
  std::ostringstream pem;
  pem << file.rdbuf();
  const std::string text = pem.str();
  const QList<QSslCertificate> certificates =
      QSslCertificate::fromData(QByteArray(text.data(), qsizetype(text.size())), QSsl::Pem);
  if (certificates.isEmpty()) throw ArgumentError("no PEM certificate in " + path);
  return certificates;
}

QNetworkProxy ReadProxy(const ConnectOptions& options) {
  ProxyAddress address;
  try {
    address = ParseProxyAddress(options.proxy);
  } catch (const SiteError& error) {
    throw ArgumentError(std::string("--proxy: ") + error.what());
  }
  std::string password;
  if (!options.proxyPasswordFile.empty()) {
    if (address.user.empty()) throw ArgumentError("--proxy-password-file needs a user in the --proxy address");
    password = ReadSecretLine(options.proxyPasswordFile);
  }
  QNetworkProxy proxy = MakeProxy(address, password);
  explicit_bzero(password.data(), password.size());
  return proxy;
}

int RunConnect(std::span<char* const> args) {
  // Qt's TLS backend, which reads certificates, wants the application object first.
  int argc = 1;
  char name[] = "quillmere-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  ConnectOptions options;
  std::optional<Site> site;
  std::string password;
  SSHAuthOptions auth;
  QList<QSslCertificate> authorities;
  QNetworkProxy proxy(QNetworkProxy::NoProxy);
  std::string proxyPassword;  // a site's proxy
  try {
    options = ParseConnectOptions(args);
    if (options.help) {
      std::printf("usage: quillmere-cli %.*s\n%.*s", int(kConnectUsage.size()), kConnectUsage.data(), int(kDetails.size()),
                  kDetails.data());
      return 0;
    }
    if (!options.site.empty()) site = ApplySite(options, password);
    if (!options.passwordFile.empty()) password = ReadSecretLine(options.passwordFile);
    for (const std::string& identity : options.identityFiles) {
      if (!std::ifstream(identity)) throw ArgumentError("cannot read " + identity + ": " + std::strerror(errno));
    }
    auth.useAgent = !options.noAgent;
    auth.identityFiles = options.identityFiles;
    auth.defaultIdentityFiles = true;
    if (!options.passphraseFile.empty()) auth.passphrase = ReadSecretLine(options.passphraseFile);
    if (!options.caFile.empty()) authorities = ReadAuthorities(options.caFile);
    if (site) {
      if (!options.proxyPasswordFile.empty() && !(site->proxy && !site->proxy->user.empty()))
        throw ArgumentError("--proxy-password-file needs a proxy with a user");
      proxyPassword = options.proxyPasswordFile.empty() ? ProxyPasswordFromKeyring(*site)
                                                        : ReadSecretLine(options.proxyPasswordFile);
    } else if (!options.proxy.empty()) {
      proxy = ReadProxy(options);
    }
  } catch (const ArgumentError& error) {
    std::fprintf(stderr, "quillmere-cli connect: %s\n", error.what());
    return kBadArguments;
  }

  TelnetSession session;
  session.WriteCryptType(options.protocol);
  session.WriteLangType(options.lang);
  session.SetTermType(options.termType);
  if (!options.knownHostsFile.empty()) session.SetKnownHostsFile(options.knownHostsFile);
  session.AddCaCertificates(authorities);
  session.SetSshAuthOptions(std::move(auth));
  if (!options.recordFile.empty()) {
    const QString title = site ? QString::fromStdString(options.site)
                               : QStringLiteral("%1:%2").arg(QString::fromStdString(options.host)).arg(options.port);
    if (const std::optional<QString> failure = session.StartRecording(options.recordFile, title, options.recordInput)) {
      std::fprintf(stderr, "quillmere-cli connect: %s\n", qPrintable(*failure));
      return kBadArguments;
    }
    QObject::connect(&session, &TelnetSession::recordingFailed, [](const QString& message) {
      std::fprintf(stderr, "quillmere-cli connect: %s\n", qPrintable(message));
    });
  }
  session.SetWebSocketTarget(QString::fromStdString(options.path), QString::fromStdString(options.origin));
  session.SetProxy(proxy);
  // A site logs in, stays logged in and reconnects as it says.
  std::unique_ptr<SiteRunner> runner;
  if (site) {
    std::optional<std::u16string> sitePassword;
    if (!password.empty()) sitePassword = QString::fromStdString(password).toStdU16String();
    runner = std::make_unique<SiteRunner>(session, std::move(*site), std::move(sitePassword));
    runner->SetProxyPassword(std::move(proxyPassword));
  }
  ConnectScript script(session, options, runner.get());
  QMetaObject::invokeMethod(&script, [&] {
    script.Start(password);
    explicit_bzero(password.data(), password.size());
  }, Qt::QueuedConnection);
  app.exec();
  return script.ExitStatus();
}

}  // namespace

const Command kConnectCommand{"connect", kConnectUsage, &RunConnect};

}  // namespace quill::cli
