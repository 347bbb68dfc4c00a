#include "app/welcome_hint.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include "view/quillmere_telnet.h"

namespace quill {

namespace {

const char kWelcome[] =
    "<p style='font-size:large'><b>QuillmereTelnet</b></p>"
    "<p>To reach a BBS:</p>"
    "<p><b>Connect(C) &gt; Site Book...</b> (Alt+C, B)<br>"
    "keeps your sites: add one with its address, such as <tt>telnet://bbs.example.org</tt>,<br>"
    "and it logs in by itself, stays connected and reconnects after a drop.</p>"
    "<p><b>Connect(C) &gt; Remote Server</b> (Alt+C, R)<br>"
    "reaches any host by name and port, by Telnet or SSH.</p>";

}  // namespace

WelcomeHint::WelcomeHint(TQuillmereTelnet* session) : QLabel(session) {
  setObjectName(QStringLiteral("WelcomeHint"));
  setText(QString::fromUtf8(kWelcome));
  setTextFormat(Qt::RichText);
  setAlignment(Qt::AlignCenter);
  setWordWrap(true);
  setMargin(24);
  setFont(QApplication::font());  // the terminal's cell font is no text face
  // Grey on the terminal, drawn without a background of its own. A palette, not a
  // style sheet, which would be parsed and a style made for it at every start.
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, QColor(0xc0, 0xc0, 0xc0));
  setPalette(colours);
  // Keys and clicks stay the terminal's.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(session->rect());
  session->installEventFilter(this);
  connect(session, &TQuillmereTelnet::OnConnect, this, &QObject::deleteLater);
  show();
}

bool WelcomeHint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) setGeometry(static_cast<QWidget*>(watched)->rect());
  return QLabel::eventFilter(watched, event);
}

}  // namespace quill
