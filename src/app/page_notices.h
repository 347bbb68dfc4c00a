#pragma once
// Pages that want the reader: a message or a bell on a page out of sight (not the page
// in front, or the window not active) marks its tab (a colour and a count, "name (2)")
// until the page comes to the front, and raises a desktop notification whose picking
// brings the window and the page to the front.
#include <QHash>
#include <QObject>
#include <functional>

class QMainWindow;
class QTabWidget;
class QWidget;

namespace quill {

class DesktopNotifier;
class TQuillmereTelnet;

class PageNotices : public QObject {
  Q_OBJECT

 public:
  // `wanted`: whether a page's session tells the desktop (its site's choice).
  PageNotices(QMainWindow* window, QTabWidget* tabs, std::function<bool(const TQuillmereTelnet*)> wanted);

  // Watches a session on its page (the session's parent widget).
  void Watch(TQuillmereTelnet* view);
  // How many times the page asked since it was last in front.
  int Count(const QWidget* page) const { return counts_.value(page); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Attention(TQuillmereTelnet* view, const QString& text);
  void Unmark(int index);
  void BringToFront(QWidget* page);

  QMainWindow* window_;
  QTabWidget* tabs_;
  std::function<bool(const TQuillmereTelnet*)> wanted_;
  DesktopNotifier* notifier_;
  QHash<const QWidget*, int> counts_;
};

// A tab's caption without the count a mark added.
QString UnmarkedCaption(const QString& caption, int count);

}  // namespace quill
