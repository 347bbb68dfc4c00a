#pragma once
// Screen changes passed on at most once a display frame: a host that floods the session
// is shown at the display's pace instead of being painted after every read, while a
// change after a quiet frame (an echoed key) goes on at once. Changes held back go on
// early once the host has fallen quiet, so that the last screen of a burst is not kept
// waiting for the rest of a frame; early ones are still a quarter frame apart at least.
#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QTimer>
#include <functional>

namespace quill {

class FramePacer final : public QObject {
 public:
  // flush(region) asks for the region to be painted; interval is one frame; quiet, how
  // long without a change counts as the host having fallen quiet.
  FramePacer(std::function<void(const QRegion&)> flush, int intervalMs, QObject* parent = nullptr,
             int quietMs = kQuietMs);

  static constexpr int kQuietMs = 1;

  // The region has changed: passed on now when a frame has gone by since changes were
  // last painted (or changes passed on wait for their paint still), else merged with
  // the others waiting and passed on when it has, or when no change has come for the
  // quiet time and a quarter frame has gone by.
  void Changed(const QRegion& region);
  // A region that goes with the changed ones (the caret that follows the text): it
  // waits with them while they wait, else goes at once and delays nothing.
  void Follow(const QRegion& region);
  // A paint has been done.
  void Painted();

  // One frame of the display the widget is on, in milliseconds.
  static int FrameIntervalMs(double refreshRate);

 private:
  void Flush();

  std::function<void(const QRegion&)> flush_;
  int intervalMs_;
  int quietMs_;
  QElapsedTimer sincePaint_;
  bool flushed_ = false;  // changes passed on and not painted yet
  QRegion waiting_;
  QTimer timer_;
};

}  // namespace quill
