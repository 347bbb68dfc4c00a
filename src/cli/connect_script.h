#pragma once
// Runs the --expect/--send steps of quillmere-cli connect against a session and decides
// the exit status.
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "cli/connect_options.h"
#include "session/session.h"

namespace quill::cli {

inline constexpr int kExpectTimedOut = 1;
inline constexpr int kConnectionFailed = 3;

class ConnectScript final : public QObject {
  Q_OBJECT

 public:
  ConnectScript(TelnetSession& session, const ConnectOptions& options);

  // Connects and runs the steps; the event loop ends with the exit status.
  void Start(const std::string& password);
  int ExitStatus() const { return exitStatus_; }

 private:
  void RunSteps();
  void CheckExpect();
  void StepTimedOut();
  void OnError(const QString& message);
  void OnHostKeyQuestion(const QString& host, quint16 port, const QString& fingerprint);
  void Finish(int status, const QString& reason);
  // The visible rows by ring line, for telling new text from old.
  struct ScreenSnapshot {
    std::string text;                  // the screen's text form
    std::vector<int> ringLines;        // of the rows, top to bottom
    std::map<int, std::string> rows;   // ring line -> its row's text
  };
  ScreenSnapshot Snapshot() const;
  // The first row (top down) where text shows up more often than before, or -1.
  int RowShowingNew(const std::string& text) const;

  TelnetSession& session_;
  const ConnectOptions& options_;
  size_t step_ = 0;
  bool expectMet_ = false;
  bool closed_ = false;
  bool finished_ = false;
  ScreenSnapshot before_;  // the screen when the last --expect was met (or at the start)
  QString failure_;  // why the connection failed, when it did
  int exitStatus_ = 0;
  QTimer stepTimer_;
};

}  // namespace quill::cli
