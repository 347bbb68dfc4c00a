#include "sites/reconnect_policy.h"

#include <algorithm>
#include <cmath>

namespace quill {

bool Reconnects(SessionEnd end) {
  switch (end) {
    case SessionEnd::HostClosed:
    case SessionEnd::NetworkError:
    case SessionEnd::SshDisconnect:
      return true;
    case SessionEnd::ReaderDisconnect:
    case SessionEnd::TabClosed:
    case SessionEnd::WrongPassword:
    case SessionEnd::HostKeyRefused:
    case SessionEnd::TlsFailure:
      break;
  }
  return false;
}

ReconnectPolicy::ReconnectPolicy(std::function<double()> random) : random_(std::move(random)) {}

void ReconnectPolicy::Connected(SiteClock now) {
  state_ = State::Connected;
  connectedAt_ = now;
}

std::optional<ReconnectAttempt> ReconnectPolicy::Ended(SessionEnd end, SiteClock now) {
  if (state_ == State::Waiting && Reconnects(end)) return pending_;  // already counted
  if (state_ == State::Connected && now - connectedAt_ >= kResetAfter) tries_ = 0;
  if (!Reconnects(end) || state_ == State::Idle) {
    state_ = State::Idle;
    tries_ = 0;
    return std::nullopt;
  }
  ++tries_;
  // The doubling stops at the cap, so a long outage cannot overflow it.
  const double base = std::min(double(kFirstDelay.count()) * std::exp2(std::min(tries_ - 1, 16)),
                               double(kMaxDelay.count()));
  const double jittered = base * (1.0 + kJitter * (2.0 * std::clamp(random_(), 0.0, 1.0) - 1.0));
  const auto delay = SiteClock(std::llround(std::min(jittered, double(kMaxDelay.count())) * 1000.0));
  pending_ = {tries_, delay, now + delay};
  state_ = State::Waiting;
  return pending_;
}

bool ReconnectPolicy::Due(SiteClock now) {
  if (state_ != State::Waiting || now < pending_.at) return false;
  state_ = State::InFlight;
  return true;
}

bool ReconnectPolicy::RetryNow() {
  if (state_ != State::Waiting) return false;
  state_ = State::InFlight;
  return true;
}

std::optional<ReconnectAttempt> ReconnectPolicy::Pending() const {
  if (state_ == State::Waiting) return pending_;
  return std::nullopt;
}

int ReconnectSeconds(SiteClock delay) { return std::max<int>(1, int((delay.count() + 500) / 1000)); }

std::string ReconnectNotice(int tryNumber, int seconds) {
  return "Disconnected \u2014 reconnecting in " + std::to_string(seconds) + " s (try " + std::to_string(tryNumber) +
         "); Esc cancels, Enter retries now";
}

std::string ReconnectLine(int tryNumber, int seconds) {
  return "reconnecting: try " + std::to_string(tryNumber) + " in " + std::to_string(seconds) + " s";
}

}  // namespace quill
