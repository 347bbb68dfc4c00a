#pragma once
// The periodic timer behind text blinking. It keeps the interface of a timer thread
// (Enabled, Interval, OnTimer; interval 0 or disabled = suspended) but runs on a QTimer
// of the thread that owns it: a tick is an ordinary event of that thread's loop, so
// stopping never waits for a sleeping thread and no tick can deadlock against the
// user-interface thread. Destroying the timer stops it; no tick follows.
#include <QTimer>
#include <cstdint>
#include <functional>

namespace quill {

class TThreadedTimer {
 public:
  using TNotifyEvent = std::function<void(TThreadedTimer& sender)>;

  // Enabled with an interval of 1000 ms: running from construction on.
  TThreadedTimer();
  TThreadedTimer(const TThreadedTimer&) = delete;
  TThreadedTimer& operator=(const TThreadedTimer&) = delete;
  virtual ~TThreadedTimer() = default;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  uint16_t Interval() const { return FInterval; }
  void SetInterval(uint16_t milliseconds);
  void SetOnTimer(TNotifyEvent event);

  // Running (ticking) as opposed to suspended.
  bool Running() const { return timer_.isActive(); }

 protected:
  virtual void DoTimer();

 private:
  void UpdateTimer();

  bool FEnabled = true;
  uint16_t FInterval = 1000;
  TNotifyEvent FOnTimer;
  QTimer timer_;
};

}  // namespace quill
