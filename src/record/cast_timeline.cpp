#include "record/cast_timeline.h"

#include <algorithm>

namespace quill {

CastTimeline::CastTimeline(const CastRecording& recording, double idleCap) {
  double recorded = 0;
  double shown = 0;
  for (const CastEvent& event : recording.events) {
    if (event.code != "o") continue;
    const double gap = std::max(0.0, event.time - recorded);
    recorded = std::max(recorded, event.time);
    shown += idleCap > 0 ? std::min(gap, idleCap) : gap;
    times_.push_back(shown);
    texts_.push_back(event.data);
  }
}

size_t CastTimeline::CountBy(double t) const { return size_t(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin()); }

}  // namespace quill
