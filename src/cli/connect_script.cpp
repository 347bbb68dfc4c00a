#include "cli/connect_script.h"

#include <QCoreApplication>
#include <cstdio>

#include "cli/screen_output.h"
#include "sites/reconnect_policy.h"
#include "text/visible_text.h"

namespace quill::cli {

namespace {

// Messages may quote what a host sent (a reason, a server's lists): never its controls.
void PrintError(const QString& message) {
  const QByteArray utf8 = message.toUtf8();
  std::fprintf(stderr, "quillmere-cli connect: %s\n",
               VisibleText(std::string_view(utf8.constData(), size_t(utf8.size()))).c_str());
}

QString Quoted(const std::u16string& text) {
  return QLatin1Char('\'') + QString::fromUtf16(text.data(), qsizetype(text.size())) + QLatin1Char('\'');
}

}  // namespace

ConnectScript::ConnectScript(TelnetSession& session, const ConnectOptions& options, SiteRunner* runner)
    : session_(session), options_(options), runner_(runner) {
  stepTimer_.setSingleShot(true);
  connect(&stepTimer_, &QTimer::timeout, this, &ConnectScript::StepTimedOut);
  pauseTimer_.setSingleShot(true);
  pauseTimer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may end the wait 5% early
  connect(&pauseTimer_, &QTimer::timeout, this, [this] {
    ++step_;
    RunSteps();
  });
  connect(&session_, &TelnetSession::connected, this, [this] {
    stepTimer_.stop();  // the connection came in time; the steps set the next wait
    if (closed_) {  // the runner connected again: a fresh screen, all of it new
      closed_ = false;
      failure_.clear();
      before_ = Snapshot();
    }
    QMetaObject::invokeMethod(this, &ConnectScript::RunSteps, Qt::QueuedConnection);
  });
  if (options_.protocol == TCryptType::SSH)
    connect(&session_, &TelnetSession::shellOpened, this, &ConnectScript::OnEstablished);
  else  // queued: the read has been processed by then
    connect(&session_, &TelnetSession::hostOutput, this, &ConnectScript::OnEstablished, Qt::QueuedConnection);
  connect(&session_, &TelnetSession::readEvent, this, [this] { hostSpoke_ = true; });
  // The screen is checked as soon as it changes, before a close in the same read could
  // blank it (and again after the close, which may show why); the next steps run once
  // the read event is over.
  connect(&session_, &TelnetSession::rowsChanged, this, &ConnectScript::CheckExpect);
  connect(&session_, &TelnetSession::repaintAll, this, &ConnectScript::CheckExpect);
  // Reported before the session blanks the screen: the host's last words are kept.
  connect(&session_, &TelnetSession::disconnected, this, [this] {
    closed_ = true;
    closedScreen_ = ScreenOutput();
    QMetaObject::invokeMethod(this, &ConnectScript::RunSteps, Qt::QueuedConnection);
  });
  connect(&session_, &TelnetSession::error, this,
          [this](TErrorEvent, int, const QString& message) { OnError(message); });
  connect(&session_, &TelnetSession::alert, this, [](const QString& message) { PrintError(message); });
  connect(&session_, &TelnetSession::notice, this, [](const QString& message) { PrintError(message); });
  // The screen printed is the one the host left, without the reason shown after it.
  connect(&session_, &TelnetSession::sshEnded, this, [](const QString& reason) { PrintError(reason.trimmed()); });
  connect(&session_, &TelnetSession::typedTextDropped, this, [this] { textDropped_ = true; });
  connect(&session_, &TelnetSession::loginFailed, this, [this](const QString& reason) {
    if (failure_.isEmpty()) failure_ = reason.trimmed();
  });
  connect(&session_, &TelnetSession::hostKeyQuestion, this, &ConnectScript::OnHostKeyQuestion, Qt::QueuedConnection);
  if (runner_) ConnectRunner();
}

void ConnectScript::ConnectRunner() {
  connect(runner_, &SiteRunner::notice, this, [](const QString& line) { PrintError(line); });
  connect(runner_, &SiteRunner::reconnectWaiting, this, [](int tryNumber, int seconds) {
    std::fprintf(stderr, "%s\n", ReconnectLine(tryNumber, seconds).c_str());
    std::fflush(stderr);
  });
  // quillmere-cli reads no keys: the reader cannot answer here.
  connect(runner_, &SiteRunner::passwordNeeded, this, [this] {
    PrintError(QStringLiteral("auto-login needs the password of site '%1': none is stored in the keyring "
                              "(sites add --password-file, or connect --password-file)")
                   .arg(QString::fromStdString(runner_->GetSite().name)));
  });
  // --send steps wait for the login to end.
  for (auto signal : {&SiteRunner::loggedIn, &SiteRunner::loginStopped})
    connect(runner_, signal, this, &ConnectScript::RunSteps, Qt::QueuedConnection);
}

bool ConnectScript::Ended() const { return closed_ && !(runner_ && runner_->ReconnectPending()); }

void ConnectScript::Start(const std::string& password) {
  before_ = Snapshot();
  if (runner_)
    runner_->Start();
  else
    session_.Connect(QString::fromStdString(options_.host), options_.port, options_.user, password);
  stepTimer_.start(int(options_.timeoutSeconds * 1000));  // the connection is the first wait
}

void ConnectScript::RunSteps() {
  if (finished_) return;
  stepTimer_.stop();
  while (step_ < options_.steps.size()) {
    const ConnectStep& step = options_.steps[step_];
    if (step.kind == ConnectStep::Send) {
      if (Ended()) break;
      if (closed_ || (runner_ && runner_->LoginRunning())) return;  // until the session is back and logged in
      session_.TypeText(step.text);
      ++step_;
      continue;
    }
    if (step.kind == ConnectStep::Wait) {
      if (Ended()) break;
      if (pausedStep_ != step_) {
        pausedStep_ = step_;
        pauseTimer_.start(int(step.seconds * 1000));
      }
      return;
    }
    if (!expectMet_) CheckExpect();
    if (!expectMet_) {
      if (Ended()) break;
      if (closed_) return;  // a reconnect is pending: the time limit starts again with the session
      wait_ = Wait::Expect;
      stepTimer_.start(int(options_.timeoutSeconds * 1000));
      return;
    }
    expectMet_ = false;
    ++step_;
  }
  if (step_ == options_.steps.size()) {
    if (established_) {
      Finish(0, {});
    } else if (!Ended()) {
      wait_ = Wait::Session;
      stepTimer_.start(int(options_.timeoutSeconds * 1000));
    } else {
      Finish(kConnectionFailed, !failure_.isEmpty() ? failure_ : NoSessionReason());
    }
  } else if (!failure_.isEmpty()) {
    Finish(kConnectionFailed, failure_);
  } else {
    const ConnectStep& step = options_.steps[step_];
    Finish(kExpectTimedOut,
           step.kind == ConnectStep::Expect ? QStringLiteral("the connection closed before %1 appeared").arg(Quoted(step.text))
           : step.kind == ConnectStep::Send ? QStringLiteral("the connection closed before %1 was sent").arg(Quoted(step.text))
                                            : QStringLiteral("the connection closed during --wait %1").arg(step.seconds));
  }
}

void ConnectScript::CheckExpect() {
  if (finished_ || expectMet_ || step_ >= options_.steps.size()) return;
  const ConnectStep& step = options_.steps[step_];
  if (step.kind != ConnectStep::Expect) return;
  const int row = RowShowingNew(Utf16ToUtf8(step.text));
  if (row < 0) return;
  expectMet_ = true;
  // Like expect(1), a match takes the output up to it: rows below stay new.
  before_ = Snapshot();
  for (size_t below = size_t(row) + 1; below < before_.ringLines.size(); ++below)
    before_.rows.erase(before_.ringLines[below]);
  QMetaObject::invokeMethod(this, &ConnectScript::RunSteps, Qt::QueuedConnection);
}

void ConnectScript::OnEstablished() {
  if (established_) return;
  established_ = true;
  // Only a script waiting for the session acts now; running steps are not disturbed.
  if (wait_ == Wait::Session) QMetaObject::invokeMethod(this, &ConnectScript::RunSteps, Qt::QueuedConnection);
}

void ConnectScript::StepTimedOut() {
  switch (wait_) {
    case Wait::Connection:
      Finish(kConnectionFailed, QStringLiteral("no connection to %1:%2 within %3 s")
                                    .arg(QString::fromStdString(options_.host))
                                    .arg(options_.port)
                                    .arg(options_.timeoutSeconds));
      return;
    case Wait::Expect:  // set only while step_ is an --expect step
      Finish(kExpectTimedOut, QStringLiteral("timed out after %1 s waiting for %2")
                                  .arg(options_.timeoutSeconds)
                                  .arg(Quoted(options_.steps[step_].text)));
      return;
    case Wait::Session:
      Finish(kConnectionFailed, !failure_.isEmpty() ? failure_ : NoSessionReason());
      return;
  }
}

QString ConnectScript::NoSessionReason() const {
  if (options_.protocol != TCryptType::SSH && hostSpoke_)
    return closed_ ? QStringLiteral("the host sent only Telnet negotiation, nothing to show, before it closed the connection")
                   : QStringLiteral("the host sent only Telnet negotiation, nothing to show, within %1 s")
                         .arg(options_.timeoutSeconds);
  if (options_.protocol != TCryptType::SSH)
    return closed_ ? QStringLiteral("the connection closed before the host sent anything")
                   : QStringLiteral("nothing from the host within %1 s").arg(options_.timeoutSeconds);
  if (closed_) return QStringLiteral("the connection closed before the SSH shell opened");
  return session_.FLoginPending
             ? QStringLiteral("the SSH shell did not open within %1 s: the login prompt still waits for an answer "
                              "(wrong user name or password?)")
                   .arg(options_.timeoutSeconds)
             : QStringLiteral("the SSH shell did not open within %1 s").arg(options_.timeoutSeconds);
}

void ConnectScript::OnError(const QString& message) {
  if (failure_.isEmpty()) failure_ = message;
  // Without a connection there is nothing more to wait for, unless the runner connects
  // again (it hears of the error too: asked once the event is over).
  if (session_.Connected()) return;
  const auto finishUnlessReconnecting = [this] {
    if (!finished_ && !(runner_ && runner_->ReconnectPending())) Finish(kConnectionFailed, failure_);
  };
  if (runner_)
    QMetaObject::invokeMethod(this, finishUnlessReconnecting, Qt::QueuedConnection);
  else
    finishUnlessReconnecting();
}

void ConnectScript::OnHostKeyQuestion(const QString& host, quint16 port, const QString& keyType,
                                     const QString& fingerprint, const QStringList& typesOnFile) {
  // Like a changed key: never accepted from the command line.
  if (!typesOnFile.isEmpty()) {
    failure_ = QStringLiteral("WARNING: %1:%2 is on file with a key of another type (%3), but the server offers %4 %5, "
                              "which is not on file: the host may have changed its key, or someone may be "
                              "impersonating it; the connection was closed")
                   .arg(host)
                   .arg(port)
                   .arg(typesOnFile.join(QStringLiteral(", ")), keyType, fingerprint);
    session_.RejectHostKey();
    return;
  }
  if (options_.acceptNewHostKey) {
    session_.AcceptHostKey(true);
    return;
  }
  failure_ = QStringLiteral("the host key of %1:%2 is not known: %3 %4 (--accept-new-host-key accepts and saves it)")
                 .arg(host)
                 .arg(port)
                 .arg(keyType, fingerprint);
  session_.RejectHostKey();
}

// The screen is printed whenever the session got connected: after a close, as it
// stood then.
void ConnectScript::Finish(int status, const QString& reason) {
  if (finished_) return;
  finished_ = true;
  stepTimer_.stop();
  pauseTimer_.stop();
  // A failure says more than a dropped text (whose alert was printed already).
  exitStatus_ = status == 0 && textDropped_ ? kTypedTextDropped : status;
  if (!reason.isEmpty()) PrintError(reason);
  if (session_.Connected() || closed_) {
    const std::string screen = closed_ ? closedScreen_ : ScreenOutput();
    std::fwrite(screen.data(), 1, screen.size(), stdout);
    std::fflush(stdout);
  }
  if (runner_)
    runner_->Disconnect();  // the reader's end: never reconnected
  else
    session_.Disconnect();
  QCoreApplication::exit(exitStatus_);
}

std::string ConnectScript::ScreenOutput() const {
  return options_.cellsFormat ? ScreenCellsJson(session_.Term()) : ScreenText(session_.Term());
}

namespace {

size_t Occurrences(const std::string& haystack, const std::string& needle) {
  size_t count = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
  return count;
}

}  // namespace

// Rows keep their ring line while the screen scrolls, so a row's text is compared with
// what the same ring line showed before. Trailing spaces (which the text form drops)
// count, so "$ " is found at the end of a row.
ConnectScript::ScreenSnapshot ConnectScript::Snapshot() const {
  const Terminal& term = session_.Term();
  ScreenSnapshot snapshot{ScreenText(term), {}, {}};
  const std::string padding(size_t(term.FCols), ' ');
  size_t start = 0;
  for (int row = 0; row < term.FRows; ++row) {
    const size_t end = snapshot.text.find('\n', start);
    if (end == std::string::npos) break;
    snapshot.ringLines.push_back(term.ViewRingIndex(row));
    snapshot.rows[snapshot.ringLines.back()] = snapshot.text.substr(start, end - start) + padding;
    start = end + 1;
  }
  return snapshot;
}

// Text of several lines is looked for on the whole screen (its match takes every row).
int ConnectScript::RowShowingNew(const std::string& text) const {
  const ScreenSnapshot now = Snapshot();
  if (text.find('\n') != std::string::npos)
    return Occurrences(now.text, text) > Occurrences(before_.text, text) ? int(now.ringLines.size()) - 1 : -1;
  for (size_t row = 0; row < now.ringLines.size(); ++row) {
    const int ringLine = now.ringLines[row];
    const auto old = before_.rows.find(ringLine);
    const size_t seen = old == before_.rows.end() ? 0 : Occurrences(old->second, text);
    if (Occurrences(now.rows.at(ringLine), text) > seen) return int(row);
  }
  return -1;
}

}  // namespace quill::cli
