#pragma once
// When to connect a site again after its session ended without the reader asking:
// exponential backoff with jitter (2 s, doubling, at most 300 s, each +-20 %), one
// attempt in flight at a time, the count reset after a session that lasted 60 s. Fed
// the time (no timers of its own). Also the lines every front end shows for it.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "sites/anti_idle.h"

namespace quill {

enum class SessionEnd {
  // Never reconnected.
  ReaderDisconnect,
  TabClosed,
  WrongPassword,
  HostKeyRefused,
  TlsFailure,
  // Reconnected.
  HostClosed,
  NetworkError,
  SshDisconnect,
};

bool Reconnects(SessionEnd end);

struct ReconnectAttempt {
  int tryNumber = 0;       // 1 for the first attempt after a drop
  SiteClock delay{0};      // from the end of the session (or the failed attempt)
  SiteClock at{0};         // when to connect
};

class ReconnectPolicy {
 public:
  static constexpr std::chrono::seconds kFirstDelay{2};
  static constexpr std::chrono::seconds kMaxDelay{300};
  static constexpr std::chrono::seconds kResetAfter{60};
  static constexpr double kJitter = 0.2;

  // random: uniform in [0, 1); tests pass a fixed source.
  explicit ReconnectPolicy(std::function<double()> random);

  // The session (or an attempt) is connected.
  void Connected(SiteClock now);
  // The session or the attempt in flight ended; the attempt to make next, or nullopt
  // when this end is never reconnected (the policy is then idle).
  std::optional<ReconnectAttempt> Ended(SessionEnd end, SiteClock now);
  // True when the waiting attempt is due (it is then in flight).
  bool Due(SiteClock now);
  // Enter: the waiting attempt goes now; false when none waits (one is in flight).
  bool RetryNow();
  // Esc: no more attempts.
  void Cancel() {
    state_ = State::Idle;
    tries_ = 0;
  }

  bool Waiting() const { return state_ == State::Waiting; }
  bool InFlight() const { return state_ == State::InFlight; }
  std::optional<ReconnectAttempt> Pending() const;

 private:
  enum class State { Idle, Connected, Waiting, InFlight };

  std::function<double()> random_;
  State state_ = State::Idle;
  int tries_ = 0;
  SiteClock connectedAt_{0};
  ReconnectAttempt pending_;
};

// Seconds as the reader reads them: rounded to whole seconds, at least 1.
int ReconnectSeconds(SiteClock delay);
// "Disconnected — reconnecting in 4 s (try 2); Esc cancels, Enter retries now"
std::string ReconnectNotice(int tryNumber, int seconds);
// "reconnecting: try 2 in 4 s", the command-line tool's stderr line.
std::string ReconnectLine(int tryNumber, int seconds);

}  // namespace quill
