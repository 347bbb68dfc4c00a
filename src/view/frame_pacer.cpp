#include "view/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace quill {

FramePacer::FramePacer(std::function<void(const QRegion&)> flush, int intervalMs, QObject* parent, int quietMs)
    : QObject(parent), flush_(std::move(flush)), intervalMs_(intervalMs), quietMs_(quietMs) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &FramePacer::Flush);
}

void FramePacer::Changed(const QRegion& region) {
  waiting_ += region;
  const qint64 since = sincePaint_.isValid() ? sincePaint_.elapsed() : intervalMs_;
  if (flushed_ || since >= intervalMs_) {
    timer_.stop();
    Flush();
    return;
  }
  // Each change puts the quiet deadline back, never past the end of the frame.
  const qint64 due = std::min<qint64>(intervalMs_, std::max<qint64>(since + quietMs_, intervalMs_ / 4));
  timer_.start(int(due - since));
}

void FramePacer::Follow(const QRegion& region) {
  if (timer_.isActive())
    waiting_ += region;
  else
    flush_(region);
}

// Only paints of changes count: the caret's own do not hold the next changes back.
void FramePacer::Painted() {
  if (!flushed_) return;
  flushed_ = false;
  sincePaint_.start();
}

void FramePacer::Flush() {
  const QRegion region = std::exchange(waiting_, QRegion());
  if (region.isEmpty()) return;
  flushed_ = true;
  flush_(region);
}

int FramePacer::FrameIntervalMs(double refreshRate) {
  // Between 240 and 20 frames a second, whatever the screen claims.
  return refreshRate > 0 ? std::clamp(int(std::lround(1000 / refreshRate)), 4, 50) : 16;
}

}  // namespace quill
