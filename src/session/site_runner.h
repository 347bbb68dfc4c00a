#pragma once
// Keeps a reader logged in to one site of the site book on a session it does not own:
// connects with the site's settings, logs in by itself (Telnet sites: the site's own
// login steps, else the prompt recognisers; SSH sites: the SSH login, then the post-login
// keys at the main menu),
// sends the anti-idle text while the reader is idle, and after a session that ended
// without the reader asking, connects again with backoff, logs in and goes back to the
// board the reader was on. The window's tab and quillmere-cli share it.
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "bbs/auto_login.h"
#include "bbs/board_name.h"
#include "session/session_types.h"
#include "sites/anti_idle.h"
#include "sites/reconnect_policy.h"
#include "sites/site.h"

namespace quill {

class TelnetSession;

// The session type a site's address asks for.
TCryptType CryptTypeOf(SiteProtocol protocol);

class SiteRunner final : public QObject {
  Q_OBJECT

 public:
  // password: from the keyring; nullopt when none is stored or no keyring answered (a
  // Telnet login then asks through passwordNeeded; an SSH login asks on the screen).
  SiteRunner(TelnetSession& session, Site site, std::optional<std::u16string> password, QObject* parent = nullptr);
  ~SiteRunner() override;

  // Connects with the site's protocol, host, port, character set, terminal type, user,
  // double-byte cursor, WebSocket path and origin and proxy (a site without a proxy
  // leaves the session's as it is: the program's default), and logs in.
  void Start();
  // The reader's Disconnect: ends the session or the waiting reconnect; never reconnects.
  void Disconnect();
  // Enter while a reconnect waits: the attempt goes now.
  void RetryNow();
  // Esc while a reconnect waits: no more attempts.
  void CancelReconnect();
  // The reader's answer to passwordNeeded; kept (in memory only) for later re-logins.
  void SupplyPassword(std::u16string password);
  // The password of the site's proxy (from the keyring); before Start.
  void SetProxyPassword(std::string password);

  bool ReconnectWaiting() const { return policy_.Waiting(); }
  // A reconnect waits or its attempt is under way: the session is expected back.
  bool ReconnectPending() const { return phase_ == Phase::Waiting || (phase_ == Phase::Connecting && attempt_); }
  // Auto-login (or the wait for the main menu) has not finished on this connection.
  bool LoginRunning() const;
  const Site& GetSite() const { return site_; }

 signals:
  void notice(const QString& line);                   // auto-login stopped (why), not reconnecting (why)
  void reconnectWaiting(int tryNumber, int seconds);  // before each attempt: ReconnectNotice, ReconnectLine
  void reconnectCancelled();
  void passwordNeeded();
  void loggedIn();
  void loginStopped();  // auto-login handed over to the reader (the notice says why)

 private:
  enum class Phase { Idle, Connecting, Connected, Waiting };

  static SiteClock Now();
  void ConnectSession();
  // Session events.
  void OnConnected();
  void OnDisconnected();
  void OnError(int errorCode);
  void OnUserInput();
  void ScheduleScreen();
  void OnScreen();
  // Auto-login.
  AutoLoginSettings LoginSettings() const;
  bool LogsInBySteps() const;
  void Apply(const LoginOutput& out);
  void LoginOver();
  void ArmLoginTimer();
  void Type(std::u16string_view keys, bool secret);
  // Anti-idle and reconnect.
  void ArmIdleTimer();
  void OnIdleTimer();
  void SessionEnded(SessionEnd end);
  void OnReconnectTimer();
  bool BbsLoginInTerminal() const;
  void Attempt();
  void WipePassword();

  TelnetSession& session_;
  Site site_;
  std::optional<std::u16string> password_;
  std::string proxyPassword_;  // until Start hands it to the session's proxy
  std::unique_ptr<LoginMachine> login_;
  bool waitMenu_ = false;  // an SSH site: the post-login keys wait for the main menu
  ResumePoint resume_;
  AntiIdle antiIdle_;
  ReconnectPolicy policy_;
  Phase phase_ = Phase::Idle;
  bool attempt_ = false;           // this connection is a reconnect
  bool readerDisconnect_ = false;  // the reader asked for the end
  bool wrongPassword_ = false;     // auto-login saw the password refused on this connection
  std::optional<SessionEnd> failure_;  // what an error said about the coming end
  bool typing_ = false;            // our own keys are being sent: not the reader's
  QTimer screenTimer_;             // coalesces screen changes into one look per event
  QTimer loginTimer_;
  QTimer idleTimer_;
  QTimer reconnectTimer_;
};

}  // namespace quill
