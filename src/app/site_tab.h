#pragma once
// A page whose session was opened from the site book: the SiteRunner that keeps it
// logged in, a bar over the bottom of the terminal with the runner's notices and the
// reconnect countdown (a site that reconnects keeps its last screen, readable above
// the bar), Esc and Enter while a
// reconnect waits (only then: otherwise they go to the host), and the masked question
// for a password the keyring did not give (kept in memory only).
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>
#include <string>

#include "session/site_runner.h"

class QLabel;

namespace quill {

class TQuillmereTelnet;

class SiteTab final : public QObject {
  Q_OBJECT

 public:
  SiteTab(TQuillmereTelnet& view, Site site, std::optional<std::u16string> password);
  ~SiteTab() override;

  void Start() { runner_.Start(); }
  // The reader's Disconnect (or the window closing): the session ends for good.
  void Disconnect() { runner_.Disconnect(); }
  // A reconnect waits or is under way.
  bool ReconnectPending() const { return runner_.ReconnectPending(); }
  const Site& GetSite() const { return runner_.GetSite(); }
  // A line in the bar for a while.
  void ShowNotice(const QString& line);

  SiteRunner& Runner() { return runner_; }
  QLabel* Bar() const { return bar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowWaiting(int tryNumber, int seconds);
  void Tick();
  void ShowBar(const QString& text);
  void HideBar();
  void AskPassword();

  TQuillmereTelnet& view_;
  SiteRunner runner_;
  QLabel* bar_;
  QTimer countdown_;   // the seconds of the reconnect notice, once a second
  QTimer noticeTime_;  // how long a notice stays
  int tryNumber_ = 0;
  int secondsLeft_ = 0;
};

}  // namespace quill
