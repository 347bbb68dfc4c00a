#pragma once
// Desktop notifications through org.freedesktop.Notifications on the session bus: one
// per page at a time (a new one replaces the page's last), and the page comes back
// through Activated when the reader picks the notification.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace quill {

class DesktopNotifier : public QObject {
  Q_OBJECT

 public:
  explicit DesktopNotifier(QObject* parent = nullptr);

  // Without a bus or a notification server nothing shows, and nothing is said.
  void Notify(QWidget* page, const QString& summary, const QString& body);

 signals:
  void Activated(QWidget* page);

 private slots:
  void ActionInvoked(uint id, const QString& action);
  void Closed(uint id, uint reason);

 private:
  void Subscribe();

  bool subscribed_ = false;
  QHash<uint, QPointer<QWidget>> pages_;  // by notification id
};

}  // namespace quill
