// The blink timer and the blink phases.
#include <QSignalSpy>

#include "session_fixture.h"

namespace quill::test {
namespace {

TEST(ThreadedTimer, EnabledAndIntervalDecideWhetherItRuns) {
  TThreadedTimer timer;
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);
  EXPECT_TRUE(timer.Running());
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Running());
  timer.SetInterval(0);
  timer.SetEnabled(true);
  EXPECT_FALSE(timer.Running());  // interval 0 keeps it suspended
  timer.SetInterval(20);
  EXPECT_TRUE(timer.Running());
}

TEST(ThreadedTimer, TicksCallOnTimerWithTheTimerAndStopWithIt) {
  int ticks = 0;
  auto timer = std::make_unique<TThreadedTimer>();
  timer->SetInterval(10);
  const TThreadedTimer* expected = timer.get();
  timer->SetOnTimer([&](TThreadedTimer& sender) {
    EXPECT_EQ(&sender, expected);
    ++ticks;
  });
  ASSERT_TRUE(WaitFor([&] { return ticks >= 3; }));
  timer->SetEnabled(false);
  const int whenDisabled = ticks;
  RunEvents(50);
  EXPECT_EQ(ticks, whenDisabled);
  timer->SetEnabled(true);
  ASSERT_TRUE(WaitFor([&] { return ticks > whenDisabled; }));
  timer.reset();
  const int whenDestroyed = ticks;
  RunEvents(50);
  EXPECT_EQ(ticks, whenDestroyed);
}

using Blink = ConnectedSession;

// A tick hides blinking text (phase 1) and pauses the timer; painting that drew a
// blinking cell wakes it; the next tick shows the text again (phase 2, then 0).
TEST_F(Blink, PhasesCycleWhileBlinkingTextIsPainted) {
  QSignalSpy repaints(&session, &TelnetSession::repaintAll);
  const TThreadedTimer* timer = session.BlinkTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(session.BlinkPhase(), 0);
  ASSERT_TRUE(WaitFor([&] { return repaints.count() == 1; }, 3000));
  EXPECT_TRUE(session.BlinkTextHidden());
  EXPECT_FALSE(timer->Running());
  session.BlinkPaintDone(true);
  EXPECT_TRUE(timer->Running());
  ASSERT_TRUE(WaitFor([&] { return repaints.count() == 2; }, 3000));
  EXPECT_EQ(session.BlinkPhase(), 2);
  EXPECT_FALSE(session.BlinkTextHidden());
  session.BlinkPaintDone(false);  // no blinking text any more
  EXPECT_EQ(session.BlinkPhase(), 0);
  EXPECT_FALSE(timer->Running());  // stays paused until a blinking cell is drawn
}

}  // namespace
}  // namespace quill::test
