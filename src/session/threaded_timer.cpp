#include "session/threaded_timer.h"

namespace quill {

TThreadedTimer::TThreadedTimer() {
  QObject::connect(&timer_, &QTimer::timeout, [this] { DoTimer(); });
  UpdateTimer();
}

void TThreadedTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TThreadedTimer::SetInterval(uint16_t milliseconds) {
  FInterval = milliseconds;
  UpdateTimer();
}

void TThreadedTimer::SetOnTimer(TNotifyEvent event) {
  FOnTimer = std::move(event);
  UpdateTimer();
}

// Suspend, then resume when there is something to run: a full interval passes before
// the next tick, as after waking a sleeping timer thread.
void TThreadedTimer::UpdateTimer() {
  timer_.stop();
  if (FInterval != 0 && FEnabled) timer_.start(FInterval);
}

void TThreadedTimer::DoTimer() {
  if (FOnTimer) FOnTimer(*this);
}

}  // namespace quill
