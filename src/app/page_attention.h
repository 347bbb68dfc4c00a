#pragma once
// What on one page asks for the reader: an instant message from another user (the
// host's star line) or a bell. Both in one read are told once, as the message; a
// message still on the screen is not told again.
#include <QObject>
#include <QString>
#include <optional>

#include "bbs/instant_message.h"

namespace quill {

class TQuillmereTelnet;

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
};

}  // namespace quill
