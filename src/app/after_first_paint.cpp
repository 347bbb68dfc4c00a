#include "app/after_first_paint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace quill {

namespace {

constexpr int kLatestMs = 1000;

bool FirstPaintPending() {
  for (const QWindow* window : QGuiApplication::topLevelWindows())
    if (window->isVisible() && !window->isExposed()) return true;
  return false;
}

class AfterFirstPaint : public QObject {
 public:
  explicit AfterFirstPaint(std::function<void()> work) : QObject(qApp), work_(std::move(work)) {
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(this, [this] { if (!FirstPaintPending()) Run(); }, Qt::QueuedConnection);
    QTimer::singleShot(kLatestMs, this, &AfterFirstPaint::Run);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The exposed window paints as the event is delivered: the work comes after.
    if (event->type() == QEvent::Expose && watched->isWindowType() && !FirstPaintPending())
      QMetaObject::invokeMethod(this, &AfterFirstPaint::Run, Qt::QueuedConnection);
    return false;
  }

 private:
  void Run() {
    if (!work_) return;
    qApp->removeEventFilter(this);
    std::exchange(work_, nullptr)();
    deleteLater();
  }

  std::function<void()> work_;
};

}  // namespace

void RunAfterFirstPaint(std::function<void()> work) { new AfterFirstPaint(std::move(work)); }

}  // namespace quill
