#pragma once
// What the first page shows until it connects: how a newcomer reaches a site. It lies
// over the idle terminal, takes no key and no click, and is gone once the page connects.
#include <QLabel>

namespace quill {

class TQuillmereTelnet;

class WelcomeHint : public QLabel {
  Q_OBJECT

 public:
  explicit WelcomeHint(TQuillmereTelnet* session);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quill
