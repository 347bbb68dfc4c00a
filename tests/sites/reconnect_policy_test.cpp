// Reconnect backoff, the reasons that never reconnect, and the lines shown for it.
#include "sites/reconnect_policy.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using namespace std::chrono_literals;

ReconnectPolicy Fixed(double random) {
  return ReconnectPolicy([random] { return random; });
}

// The delays of `count` attempts in a row that all fail.
std::vector<SiteClock> Delays(ReconnectPolicy& policy, int count) {
  std::vector<SiteClock> delays;
  SiteClock now = 1000s;
  policy.Connected(now);
  std::optional<ReconnectAttempt> next = policy.Ended(SessionEnd::HostClosed, now += 1s);
  for (int i = 0; i < count && next; ++i) {
    delays.push_back(next->delay);
    EXPECT_EQ(next->tryNumber, i + 1);
    EXPECT_TRUE(policy.Due(now = next->at));
    next = policy.Ended(SessionEnd::NetworkError, now += 1s);  // connection refused
  }
  return delays;
}

TEST(ReconnectPolicy, BackoffDoublesFromTwoSecondsToTheCapWithJitter) {
  const struct {
    double random;
    std::vector<SiteClock> delays;
  } cases[] = {
      {0.5, {2s, 4s, 8s, 16s, 32s, 64s, 128s, 256s, 300s, 300s, 300s}},
      {0.0, {1600ms, 3200ms, 6400ms, 12800ms, 25600ms, 51200ms, 102400ms, 204800ms, 240s, 240s, 240s}},
      {0.75, {2200ms, 4400ms, 8800ms, 17600ms, 35200ms, 70400ms, 140800ms, 281600ms, 300s, 300s, 300s}},
  };
  for (const auto& c : cases) {
    ReconnectPolicy policy = Fixed(c.random);
    EXPECT_EQ(Delays(policy, 11), c.delays) << "random " << c.random;
  }
  // A very long outage stays at the cap.
  ReconnectPolicy policy = Fixed(1.0);
  EXPECT_EQ(Delays(policy, 80).back(), 300s);
}

TEST(ReconnectPolicy, OneAttemptInFlightAndTheCountResetAfterAMinute) {
  ReconnectPolicy policy = Fixed(0.5);
  policy.Connected(0s);
  const auto first = policy.Ended(SessionEnd::SshDisconnect, 10s);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->at, 12s);
  EXPECT_EQ(policy.Pending()->at, 12s) << "the countdown a front end shows";
  EXPECT_EQ(policy.Ended(SessionEnd::HostClosed, 11s)->tryNumber, 1) << "a second report of the same drop";
  EXPECT_FALSE(policy.Due(11s));
  EXPECT_TRUE(policy.RetryNow()) << "Enter";
  EXPECT_FALSE(policy.RetryNow()) << "already in flight";
  EXPECT_EQ(policy.Pending(), std::nullopt);
  EXPECT_FALSE(policy.Due(20s));
  policy.Connected(11s);
  // Up for 59 s: the count goes on.
  EXPECT_EQ(policy.Ended(SessionEnd::HostClosed, 70s)->tryNumber, 2);
  ASSERT_TRUE(policy.Due(74s));
  policy.Connected(74s);
  // Up for 60 s: a fresh start.
  const auto fresh = policy.Ended(SessionEnd::HostClosed, 134s);
  EXPECT_EQ(fresh->tryNumber, 1);
  EXPECT_EQ(fresh->delay, 2s);
  policy.Cancel();
  EXPECT_FALSE(policy.Due(1h)) << "Esc";
}

TEST(ReconnectPolicy, EndsTheReaderOrTheSecurityAskedForAreFinal) {
  const struct {
    SessionEnd end;
    bool reconnects;
  } cases[] = {
      {SessionEnd::ReaderDisconnect, false}, {SessionEnd::TabClosed, false},  {SessionEnd::WrongPassword, false},
      {SessionEnd::HostKeyRefused, false},   {SessionEnd::TlsFailure, false}, {SessionEnd::HostClosed, true},
      {SessionEnd::NetworkError, true},      {SessionEnd::SshDisconnect, true},
  };
  for (const auto& c : cases) {
    ReconnectPolicy policy = Fixed(0.5);
    policy.Connected(0s);
    EXPECT_EQ(policy.Ended(c.end, 5s).has_value(), c.reconnects) << int(c.end);
    EXPECT_EQ(policy.Waiting(), c.reconnects);
  }
  // A refused host key on an attempt ends the attempts too.
  ReconnectPolicy policy = Fixed(0.5);
  policy.Connected(0s);
  policy.Ended(SessionEnd::HostClosed, 5s);
  ASSERT_TRUE(policy.Due(7s));
  EXPECT_FALSE(policy.Ended(SessionEnd::HostKeyRefused, 8s));
  EXPECT_FALSE(policy.Waiting() || policy.InFlight());
}

TEST(ReconnectPolicy, EveryFrontEndSaysTheSame) {
  EXPECT_EQ(ReconnectSeconds(3600ms), 4);
  EXPECT_EQ(ReconnectSeconds(1600ms), 2);
  EXPECT_EQ(ReconnectSeconds(200ms), 1);
  EXPECT_EQ(ReconnectNotice(2, 4), "Disconnected \u2014 reconnecting in 4 s (try 2); Esc cancels, Enter retries now");
  EXPECT_EQ(ReconnectLine(2, 4), "reconnecting: try 2 in 4 s");
}

}  // namespace
}  // namespace quill
