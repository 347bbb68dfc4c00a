// A login written as expect/send steps, for hosts the recognisers do not know.
#include "bbs/step_login.h"

#include <gtest/gtest.h>

#include "screen_replay.h"

namespace quill::testing {
namespace {

using namespace std::chrono_literals;
using Kind = LoginStepSpec::Kind;

std::vector<LoginStepSpec> Steps() {
  return {{Kind::Expect, u"Username"}, {Kind::Send, u"bob\r"}, {Kind::Expect, u"Passcode"},
          {Kind::Password, u""},       {Kind::Expect, u"Main"}, {Kind::Send, u"x"}};
}

TEST(StepLogin, RunsTheStepsInOrder) {
  StepLogin login(Steps(), u"s3cret", 0s);
  EXPECT_EQ(login.OnScreen(WrittenScreen({u"Welcome"}, 1, 0), 1s).keys, u"");
  EXPECT_EQ(login.OnScreen(PromptScreen(u"Username:"), 2s).keys, u"bob\r");
  const LoginOutput password = login.OnScreen(PromptScreen(u"Passcode>"), 3s);
  EXPECT_EQ(password.keys, u"s3cret\r");
  EXPECT_TRUE(password.keysSecret);
  const LoginOutput done = login.OnScreen(WrittenScreen({u"== Main =="}, 5, 0), 4s);
  EXPECT_EQ(done.keys, u"x");
  EXPECT_EQ(done.event, LoginEvent::LoggedIn);
  EXPECT_FALSE(login.Running());
}

TEST(StepLogin, PasswordOnlyWhereTheExpectedTextIsAtTheCursor) {
  StepLogin login(Steps(), u"s3cret", 0s);
  login.OnScreen(PromptScreen(u"Username:"), 1s);
  // The expected text shows, but on a row far from the cursor.
  EXPECT_EQ(login.OnScreen(WrittenScreen({u"Passcode"}, 20, 0), 2s).keys, u"");
  EXPECT_EQ(login.OnScreen(PromptScreen(u"Passcode:"), 3s).keys, u"s3cret\r");

  // A password step with no expect step before it is never typed.
  StepLogin bare({{Kind::Password, u""}}, u"s3cret", 0s);
  EXPECT_EQ(bare.OnScreen(PromptScreen(u"Password:"), 1s).keys, u"");
}

TEST(StepLogin, AsksTheReaderAndStopsOnTime) {
  StepLogin login(Steps(), std::nullopt, 0s);
  login.OnScreen(PromptScreen(u"Username:"), 1s);
  const ScreenRows prompt = PromptScreen(u"Passcode:");
  EXPECT_EQ(login.OnScreen(prompt, 2s).event, LoginEvent::PasswordNeeded);
  EXPECT_EQ(login.Deadline(), std::nullopt) << "waiting for the reader";
  EXPECT_EQ(login.OnTime(10min).event, LoginEvent::None);
  EXPECT_EQ(login.SupplyPassword(u"s3cret", prompt, 10min).keys, u"s3cret\r");
  const LoginOutput late = login.OnTime(10min + 20s);
  EXPECT_EQ(late.stop, LoginStop::Timeout);
  EXPECT_EQ(late.notice, "Auto-login stopped: \"Main\" did not show within 20 s");
}

}  // namespace
}  // namespace quill::testing
