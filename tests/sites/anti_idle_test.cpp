// When the anti-idle text goes out.
#include "sites/anti_idle.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using namespace std::chrono_literals;

TEST(AntiIdle, EveryIntervalWhileIdleAndNeverWhileTyping) {
  AntiIdle idle(kDefaultAntiIdleInterval, 0s);
  EXPECT_EQ(idle.NextAt(), 180s);
  EXPECT_FALSE(idle.Due(179'999ms));
  EXPECT_TRUE(idle.Due(180s));
  EXPECT_FALSE(idle.Due(180s)) << "once per interval";
  EXPECT_EQ(idle.NextAt(), 360s);
  // The reader types: the idle time starts again from the last key.
  idle.Typed(300s);
  idle.Typed(350s);
  EXPECT_FALSE(idle.Due(360s));
  EXPECT_EQ(idle.NextAt(), 530s);
  EXPECT_TRUE(idle.Due(531s));
  EXPECT_EQ(idle.NextAt(), 711s);
}

TEST(AntiIdle, NeverDuringAutoLoginAndNeverWhenOff) {
  AntiIdle idle(60s, 0s);
  idle.SetLoginRunning(true, 0s);
  EXPECT_EQ(idle.NextAt(), std::nullopt);
  EXPECT_FALSE(idle.Due(10min));
  idle.SetLoginRunning(false, 10min);
  EXPECT_EQ(idle.NextAt(), 11min);

  AntiIdle off(0s, 0s);
  EXPECT_EQ(off.NextAt(), std::nullopt);
  EXPECT_FALSE(off.Due(24h));
}

}  // namespace
}  // namespace quill
