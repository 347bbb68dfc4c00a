#pragma once
// Desktop notifications through org.freedesktop.Notifications on the session bus: one
// per page at a time (a new one replaces the page's last), and the page comes back
// through Activated when the reader picks the notification.
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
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
  void Send(QWidget* page, const QString& summary, const QString& body);

  bool subscribed_ = false;
  QHash<uint, QPointer<QWidget>> pages_;  // by notification id
  // A page's next notification waits for the reply that tells its last one's id, so
  // that it replaces that one rather than showing beside it.
  struct Note {
    QString summary;
    QString body;
  };
  QSet<const QWidget*> sending_;
  QHash<const QWidget*, Note> later_;
  // A pick can reach us before the reply that tells its notification's id: picks of
  // ids not yet known wait here while a Notify call is out.
  QList<uint> earlyPicks_;
};

}  // namespace quill
