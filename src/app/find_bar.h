#pragma once
// The find bar over the bottom of a page: what is typed is looked for at once in the
// page's screen and scroll-back, every match marked, the current one shown. Enter steps
// to the next older match, Shift+Enter back, both round the ends; Escape closes the bar
// and the page shows the live screen again. Keys typed in it stay in it.
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace quill {

class TQuillmereTelnet;

class FindBar final : public QWidget {
  Q_OBJECT

 public:
  // The page's bar, made on first use, shown with its text selected and the focus in it.
  static FindBar* Open(TQuillmereTelnet& view);

  QLineEdit* Edit() const { return edit_; }
  QString CountText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit FindBar(TQuillmereTelnet& view);
  void Search();
  // The matches found again where the screen is now, the same one current; the window
  // moves only for a step (older: which way), not for new host output.
  void Refresh(std::optional<bool> step);
  void Close();
  void ShowCount();
  void Place();

  TQuillmereTelnet& view_;
  QLineEdit* edit_;
  QLabel* count_;
};

}  // namespace quill
