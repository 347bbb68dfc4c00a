#pragma once
// Runs the --expect/--send steps of quillmere-cli connect against a session and decides
// the exit status. Success needs every step done, all typed text taken and the session
// established: the shell's channel open for SSH, for Telnet and SSL the host's first
// output that changed the screen (Telnet negotiation alone is no session). With a
// site's runner, the runner connects and logs in; --send steps wait for its auto-login,
// and a dropped session the runner will reconnect is not the end: the steps wait for
// it, their time limits suspended until the session is back.
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "cli/connect_options.h"
#include "session/session.h"
#include "session/site_runner.h"

namespace quill::cli {

inline constexpr int kExpectTimedOut = 1;
inline constexpr int kConnectionFailed = 3;
// The steps were done, but typed text was dropped on the way to the host.
inline constexpr int kTypedTextDropped = 4;

class ConnectScript final : public QObject {
  Q_OBJECT

 public:
  // runner: connect --site's, or nullptr.
  ConnectScript(TelnetSession& session, const ConnectOptions& options, SiteRunner* runner = nullptr);

  // Connects and runs the steps; the event loop ends with the exit status.
  void Start(const std::string& password);
  int ExitStatus() const { return exitStatus_; }

 private:
  // What the step timer is waiting for.
  enum class Wait { Connection, Expect, Session };

  void RunSteps();
  void ConnectRunner();
  // Closed, and no reconnect pending.
  bool Ended() const;
  void CheckExpect();
  void OnEstablished();
  void StepTimedOut();
  QString NoSessionReason() const;
  void OnError(const QString& message);
  void OnHostKeyQuestion(const QString& host, quint16 port, const QString& keyType, const QString& fingerprint,
                         const QStringList& typesOnFile);
  void Finish(int status, const QString& reason);
  // The visible rows by ring line, for telling new text from old.
  struct ScreenSnapshot {
    std::string text;                  // the screen's text form
    std::vector<int> ringLines;        // of the rows, top to bottom
    std::map<int, std::string> rows;   // ring line -> its row's text
  };
  ScreenSnapshot Snapshot() const;
  // The screen in the chosen --format.
  std::string ScreenOutput() const;
  // The first row (top down) where text shows up more often than before, or -1.
  int RowShowingNew(const std::string& text) const;

  TelnetSession& session_;
  const ConnectOptions& options_;
  SiteRunner* runner_;
  size_t step_ = 0;
  bool expectMet_ = false;
  bool established_ = false;
  bool closed_ = false;
  bool hostSpoke_ = false;  // anything at all came from the host
  bool textDropped_ = false;
  bool finished_ = false;
  Wait wait_ = Wait::Connection;
  std::string closedScreen_;  // the screen as it stood when the connection closed
  ScreenSnapshot before_;  // the screen when the last --expect was met (or at the start)
  QString failure_;  // why the connection failed, when it did
  int exitStatus_ = 0;
  QTimer stepTimer_;
  QTimer pauseTimer_;  // a --wait step; runs on while other events call RunSteps
  size_t pausedStep_ = size_t(-1);
};

}  // namespace quill::cli
