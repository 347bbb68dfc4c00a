#pragma once
// What on one page asks for the reader: an instant message from another user (the
// host's star line) or a bell. A bell waits a moment for the star line the host sends
// with it, often in a later read: both are told once, as the message. A message still on
// the screen is not told again.
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

#include "bbs/instant_message.h"

namespace quill {

class TQuillmereTelnet;

inline constexpr int kBellGraceMs = 300;

class PageAttention : public QObject {
  Q_OBJECT

 public:
  explicit PageAttention(TQuillmereTelnet* view);

 signals:
  // `text`: "sender: message", or the bell's word.
  void Attention(quill::TQuillmereTelnet* view, const QString& text);

 private:
  void ScreenChanged();
  void Later();
  void Tell();

  TQuillmereTelnet* view_;
  std::optional<InstantMessage> shown_;  // the message on the screen, told already
  QString pending_;
  bool bell_ = false;
  bool scheduled_ = false;
  QTimer bellWait_;  // a bell alone is told when it runs out
};

}  // namespace quill
