#pragma once
// Scale to Window: while on, the window may be resized or maximised and each page's
// terminal takes the largest font whose 80 x 24 grid fits its page, centred on it.
// Turned off, every terminal gets back the font it had and its corner of the page.
#include <QFont>
#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

class QTabWidget;

namespace quill {

class TQuillmereTelnet;

class ScaleToWindow : public QObject {
 public:
  // sessions: the terminals of the pages, each a child of its page.
  ScaleToWindow(QTabWidget* pages, std::function<std::vector<TQuillmereTelnet*>()> sessions);

  bool On() const { return on_; }
  void SetOn(bool on);
  // Fits every terminal to its page; nothing while off.
  void Fit();
  // The font the user gave the terminal, whatever size it is scaled to.
  QFont UserFont(const TQuillmereTelnet* session) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FitOne(TQuillmereTelnet* session);

  QTabWidget* pages_;
  std::function<std::vector<TQuillmereTelnet*>()> sessions_;
  std::vector<std::pair<QPointer<TQuillmereTelnet>, QFont>> userFonts_;
  bool on_ = false;
  bool fitting_ = false;  // a font set while fitting resizes its terminal, which asks to fit again
};

}  // namespace quill
