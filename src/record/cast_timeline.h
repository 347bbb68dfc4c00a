#pragma once
// When a recording's output is shown during playback: the "o" events in order, each at
// its recorded time with every idle gap longer than the cap shortened to it (and times
// that run backwards taken as no gap).
#include <cstddef>
#include <string>
#include <vector>

#include "record/cast_format.h"

namespace quill {

class CastTimeline {
 public:
  // idleCap <= 0: gaps as recorded.
  CastTimeline(const CastRecording& recording, double idleCap);

  size_t Count() const { return times_.size(); }
  double Time(size_t i) const { return times_[i]; }
  const std::string& Text(size_t i) const { return texts_[i]; }
  double Duration() const { return times_.empty() ? 0 : times_.back(); }
  // How many events are shown by time t (their time <= t).
  size_t CountBy(double t) const;

 private:
  std::vector<double> times_;
  std::vector<std::string> texts_;
};

}  // namespace quill
