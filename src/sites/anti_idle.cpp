#include "sites/anti_idle.h"

namespace quill {

void AntiIdle::SetLoginRunning(bool running, SiteClock now) {
  if (loginRunning_ && !running) lastActive_ = now;
  loginRunning_ = running;
}

std::optional<SiteClock> AntiIdle::NextAt() const {
  if (interval_.count() <= 0 || loginRunning_) return std::nullopt;
  return lastActive_ + interval_;
}

bool AntiIdle::Due(SiteClock now) {
  const std::optional<SiteClock> at = NextAt();
  if (!at || now < *at) return false;
  lastActive_ = now;
  return true;
}

}  // namespace quill
