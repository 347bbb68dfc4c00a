#include "session/site_runner.h"

#include <QAbstractSocket>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cstdint>

#include "bbs/prompts.h"
#include "bbs/screen_rows.h"
#include "bbs/step_login.h"
#include "session/proxy_url.h"
#include "session/session.h"
#include "ssh/shared_account.h"

namespace quill {

namespace {

QString WhyNotReconnecting(SessionEnd end) {
  switch (end) {
    case SessionEnd::WrongPassword: return QStringLiteral("Not reconnecting: the login was refused");
    case SessionEnd::HostKeyRefused: return QStringLiteral("Not reconnecting: the host key was not accepted");
    case SessionEnd::TlsFailure: return QStringLiteral("Not reconnecting: the TLS connection failed");
    default: return {};
  }
}

int MsUntil(SiteClock at, SiteClock now) { return int(std::clamp<int64_t>((at - now).count(), 0, INT32_MAX)); }

template <typename Text>
void Wipe(Text& text) {
  std::fill(text.begin(), text.end(), typename Text::value_type{});
  text.clear();
}

}  // namespace

TCryptType CryptTypeOf(SiteProtocol protocol) {
  switch (protocol) {
    case SiteProtocol::Telnet: return TCryptType::NoneCrypt;
    case SiteProtocol::Ssh: return TCryptType::SSH;
    case SiteProtocol::Telnets: return TCryptType::SSL;
    case SiteProtocol::Ws: return TCryptType::WS;
    case SiteProtocol::Wss: return TCryptType::WSS;
  }
  return TCryptType::NoneCrypt;
}

SiteRunner::SiteRunner(TelnetSession& session, Site site, std::optional<std::u16string> password, QObject* parent)
    : QObject(parent),
      session_(session),
      site_(std::move(site)),
      password_(std::move(password)),
      antiIdle_(std::chrono::seconds(site_.antiIdleSeconds), Now()),
      policy_([] { return QRandomGenerator::global()->generateDouble(); }) {
  screenTimer_.setSingleShot(true);
  loginTimer_.setSingleShot(true);
  idleTimer_.setSingleShot(true);
  reconnectTimer_.setSingleShot(true);
  reconnectTimer_.setTimerType(Qt::PreciseTimer);  // the backoff's delays are what the reader was told
  connect(&screenTimer_, &QTimer::timeout, this, &SiteRunner::OnScreen);
  connect(&loginTimer_, &QTimer::timeout, this, [this] {
    if (login_) Apply(login_->OnTime(Now()));
  });
  connect(&idleTimer_, &QTimer::timeout, this, &SiteRunner::OnIdleTimer);
  connect(&reconnectTimer_, &QTimer::timeout, this, &SiteRunner::OnReconnectTimer);

  connect(&session_, &TelnetSession::connected, this, &SiteRunner::OnConnected);
  connect(&session_, &TelnetSession::disconnected, this, &SiteRunner::OnDisconnected);
  connect(&session_, &TelnetSession::error, this, [this](TErrorEvent, int code, const QString&) { OnError(code); });
  connect(&session_, &TelnetSession::loginFailed, this, [this] {
    if (!failure_) failure_ = SessionEnd::WrongPassword;
  });
  connect(&session_, &TelnetSession::userInput, this, &SiteRunner::OnUserInput);
  // The recognisers look at the screen once per burst of changes, not per byte.
  connect(&session_, &TelnetSession::rowsChanged, this, &SiteRunner::ScheduleScreen);
  connect(&session_, &TelnetSession::repaintAll, this, &SiteRunner::ScheduleScreen);
  connect(&session_, &TelnetSession::caretMoved, this, &SiteRunner::ScheduleScreen);
}

SiteRunner::~SiteRunner() {
  WipePassword();
  Wipe(proxyPassword_);
}

SiteClock SiteRunner::Now() {
  return std::chrono::duration_cast<SiteClock>(std::chrono::steady_clock::now().time_since_epoch());
}

bool SiteRunner::LoginRunning() const { return phase_ == Phase::Connected && login_ && login_->Running(); }

// --- Connecting ----------------------------------------------------------------------

void SiteRunner::Start() {
  session_.WriteCryptType(CryptTypeOf(site_.address.protocol));
  session_.WriteLangType(site_.lang);
  session_.SetTermType(site_.termType);
  session_.WriteDoubleByteCursor(site_.doubleByteCursor);
  session_.SetWebSocketTarget(QString::fromStdString(site_.address.path), QString::fromStdString(site_.origin));
  if (site_.proxy) session_.SetProxy(MakeProxy(*site_.proxy, proxyPassword_));
  Wipe(proxyPassword_);  // the session's proxy keeps it from here
  attempt_ = false;
  readerDisconnect_ = false;
  ConnectSession();
}

void SiteRunner::ConnectSession() {
  phase_ = Phase::Connecting;
  failure_.reset();
  // Only an SSH login takes the password here; a Telnet one, or a BBS's own login behind
  // a shared SSH account, types it at the prompt.
  std::string sshPassword;
  if (site_.address.protocol == SiteProtocol::Ssh && !BbsLoginInTerminal() && password_) {
    const QByteArray utf8 = QString::fromUtf16(password_->data(), qsizetype(password_->size())).toUtf8();
    sshPassword.assign(utf8.constData(), size_t(utf8.size()));
  }
  session_.Connect(QString::fromStdString(site_.address.host), site_.address.port, LoginUser(site_), sshPassword);
  Wipe(sshPassword);
}

// An SSH site whose SSH user is a BBS's shared account (bbs, bbsu) logs in to the BBS
// inside the terminal, with the auto-login id and the site's password.
bool SiteRunner::BbsLoginInTerminal() const {
  return site_.address.protocol == SiteProtocol::Ssh && IsSharedBbsAccount(site_.address.user);
}

void SiteRunner::Disconnect() {
  readerDisconnect_ = true;
  if (phase_ == Phase::Waiting)
    CancelReconnect();
  else if (session_.Connected())
    session_.Disconnect();  // a connection under way is closed as soon as it opens
}

void SiteRunner::OnConnected() {
  phase_ = Phase::Connected;
  wrongPassword_ = false;
  if (readerDisconnect_) {
    session_.Disconnect();
    return;
  }
  const SiteClock now = Now();
  if (site_.reconnect) policy_.Connected(now);
  const bool ssh = site_.address.protocol == SiteProtocol::Ssh && !BbsLoginInTerminal();
  if (LogsInBySteps())
    login_ = std::make_unique<StepLogin>(site_.loginSteps, password_, now);
  else if (!ssh && !site_.user.empty())
    login_ = std::make_unique<AutoLogin>(LoginSettings(), password_, now);
  else
    login_.reset();
  waitMenu_ = ssh;
  antiIdle_ = AntiIdle(std::chrono::seconds(site_.antiIdleSeconds), now);
  antiIdle_.SetLoginRunning(login_ != nullptr, now);
  ArmLoginTimer();
  ArmIdleTimer();
  ScheduleScreen();
}

void SiteRunner::OnDisconnected() {
  if (phase_ != Phase::Connected) return;
  SessionEnd end = site_.address.protocol == SiteProtocol::Ssh ? SessionEnd::SshDisconnect : SessionEnd::HostClosed;
  if (failure_) end = *failure_;
  if (wrongPassword_) end = SessionEnd::WrongPassword;
  SessionEnded(end);
}

// A failed connection reports only the error; an error on an open one comes before its
// disconnect event and says what ended it.
void SiteRunner::OnError(int errorCode) {
  if (phase_ != Phase::Connecting && phase_ != Phase::Connected) return;
  const SessionEnd end = errorCode == QAbstractSocket::SslHandshakeFailedError ? SessionEnd::TlsFailure
                         : errorCode == kSessionError                        ? SessionEnd::HostKeyRefused
                                                                             : SessionEnd::NetworkError;
  if (phase_ == Phase::Connecting && !session_.Connected())
    SessionEnded(end);
  else if (!failure_)
    failure_ = end;
}

// --- The screen and auto-login -------------------------------------------------------

void SiteRunner::ScheduleScreen() {
  if (!screenTimer_.isActive()) screenTimer_.start(0);
}

void SiteRunner::OnScreen() {
  if (phase_ != Phase::Connected || !session_.Connected()) return;
  const ScreenRows screen = ReadScreen(session_.Term());
  if (login_ && login_->Running()) {
    Apply(login_->OnScreen(screen, Now()));
  } else if (waitMenu_ && ShowsMainMenu(screen)) {
    waitMenu_ = false;
    Type(LoginSettings().postLoginKeys, false);
    emit loggedIn();
  } else {
    resume_.Observe(screen);
  }
}

// The post-login keys end with the way back to the reader's board, after a re-login.
AutoLoginSettings SiteRunner::LoginSettings() const {
  AutoLoginSettings settings;
  settings.userId = QString::fromStdString(site_.user).toStdU16String();
  settings.postLoginKeys = site_.postLogin;
  if (attempt_ && site_.resume) settings.postLoginKeys += resume_.KeysToReturn();
  settings.duplicateLogin = site_.dupLogin == DupLogin::Kick ? DuplicateLogin::Kick : DuplicateLogin::Keep;
  return settings;
}

bool SiteRunner::LogsInBySteps() const {
  return site_.address.protocol != SiteProtocol::Ssh && !site_.loginSteps.empty();
}

void SiteRunner::Apply(const LoginOutput& out) {
  if (!out.keys.empty()) Type(out.keys, out.keysSecret);
  switch (out.event) {
    case LoginEvent::None: break;
    case LoginEvent::PasswordNeeded: emit passwordNeeded(); break;
    case LoginEvent::LoggedIn:
      // The recognisers type the post-login keys at the main menu; the steps know no menu.
      if (LogsInBySteps()) Type(LoginSettings().postLoginKeys, false);
      LoginOver();
      emit loggedIn();
      break;
    case LoginEvent::Stopped:
      if (out.stop == LoginStop::WrongPassword) {
        wrongPassword_ = true;  // never typed again, never reconnected
        WipePassword();
      }
      LoginOver();
      emit notice(QString::fromStdString(out.notice));
      emit loginStopped();
      break;
  }
  ArmLoginTimer();
}

void SiteRunner::LoginOver() {
  antiIdle_.SetLoginRunning(false, Now());
  ArmIdleTimer();
}

void SiteRunner::ArmLoginTimer() {
  const std::optional<LoginClock> at = login_ ? login_->Deadline() : std::nullopt;
  if (at)
    loginTimer_.start(MsUntil(*at, Now()));
  else
    loginTimer_.stop();
}

void SiteRunner::SetProxyPassword(std::string password) {
  Wipe(proxyPassword_);
  proxyPassword_ = std::move(password);
}

void SiteRunner::SupplyPassword(std::u16string password) {
  password_ = password;
  if (login_ && phase_ == Phase::Connected) Apply(login_->SupplyPassword(password, ReadScreen(session_.Term()), Now()));
  Wipe(password);
}

// The password goes straight to the host in the session's character set: never echoed
// on the screen, so never in the session log or a recording.
void SiteRunner::Type(std::u16string_view keys, bool secret) {
  typing_ = true;
  if (secret)
    session_.SendSecretText(keys);
  else
    session_.TypeText(keys);
  typing_ = false;
}

void SiteRunner::WipePassword() {
  if (password_) Wipe(*password_);
  password_.reset();
}

// --- Anti-idle -----------------------------------------------------------------------

void SiteRunner::OnUserInput() {
  if (typing_) return;
  antiIdle_.Typed(Now());
  ArmIdleTimer();
}

void SiteRunner::ArmIdleTimer() {
  const std::optional<SiteClock> at = phase_ == Phase::Connected ? antiIdle_.NextAt() : std::nullopt;
  if (at)
    idleTimer_.start(MsUntil(*at, Now()));
  else
    idleTimer_.stop();
}

void SiteRunner::OnIdleTimer() {
  if (phase_ == Phase::Connected && antiIdle_.Due(Now()))
    Type(site_.antiIdleText.empty() ? kDefaultAntiIdleText : std::u16string_view(site_.antiIdleText), false);
  ArmIdleTimer();
}

// --- Reconnect -----------------------------------------------------------------------

void SiteRunner::SessionEnded(SessionEnd end) {
  screenTimer_.stop();
  loginTimer_.stop();
  idleTimer_.stop();
  login_.reset();
  waitMenu_ = false;
  phase_ = Phase::Idle;
  if (readerDisconnect_) end = SessionEnd::ReaderDisconnect;
  if (!site_.reconnect) return;
  const std::optional<ReconnectAttempt> next = policy_.Ended(end, Now());
  if (!next) {
    const QString why = WhyNotReconnecting(end);
    if (!why.isEmpty()) emit notice(why);
    return;
  }
  phase_ = Phase::Waiting;
  reconnectTimer_.start(MsUntil(next->at, Now()));
  emit reconnectWaiting(next->tryNumber, ReconnectSeconds(next->delay));
}

void SiteRunner::OnReconnectTimer() {
  if (policy_.Due(Now())) {
    Attempt();
  } else if (const std::optional<ReconnectAttempt> pending = policy_.Pending()) {
    reconnectTimer_.start(MsUntil(pending->at, Now()));
  }
}

void SiteRunner::RetryNow() {
  if (phase_ == Phase::Waiting && policy_.RetryNow()) Attempt();
}

void SiteRunner::CancelReconnect() {
  if (phase_ != Phase::Waiting) return;
  policy_.Cancel();
  reconnectTimer_.stop();
  phase_ = Phase::Idle;
  emit reconnectCancelled();
}

void SiteRunner::Attempt() {
  reconnectTimer_.stop();
  attempt_ = true;
  ConnectSession();
}

}  // namespace quill
