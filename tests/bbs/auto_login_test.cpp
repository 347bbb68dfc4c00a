// The auto-login machine fed the PTT server's recorded login, and one case per way it
// hands over to the reader.
#include "bbs/auto_login.h"

#include <gtest/gtest.h>

#include "screen_replay.h"

namespace quill::testing {
namespace {

using namespace std::chrono_literals;

AutoLoginSettings Tester(DuplicateLogin dup = DuplicateLogin::Keep) { return {u"tester", u"f\r", dup}; }

const char* const kLogin[] = {"login_1_user_id_prompt.bin", "login_2_password_prompt.bin",
                              "login_3_press_any_key.bin", "login_4_main_menu.bin"};

TEST(AutoLogin, LogsInThroughTheRecordedScreens) {
  ReplayedScreen replay;
  AutoLogin login(Tester(), u"test1234", 0ms);
  const LoginOutput id = login.OnScreen(replay.Show({kLogin[0]}), 1s);
  EXPECT_EQ(id.keys, u"tester\r");
  EXPECT_FALSE(id.keysSecret);
  // The same screen again, before the host echoes the id: answered already.
  EXPECT_EQ(login.OnScreen(replay.Show({}), 2s).keys, u"");

  const LoginOutput password = login.OnScreen(replay.Show({kLogin[1]}), 3s);
  EXPECT_EQ(password.keys, u"test1234\r");
  EXPECT_TRUE(password.keysSecret);

  EXPECT_EQ(login.OnScreen(replay.Show({kLogin[2]}), 4s).keys, u" ");
  EXPECT_EQ(login.OnScreen(replay.Show({}), 5s).keys, u"") << "one key per press-any-key screen";

  const LoginOutput menu = login.OnScreen(replay.Show({kLogin[3]}), 6s);
  EXPECT_EQ(menu.event, LoginEvent::LoggedIn);
  EXPECT_EQ(menu.keys, u"f\r");
  EXPECT_FALSE(login.Running());
  EXPECT_EQ(login.OnScreen(replay.Show({kLogin[0]}), 7s).keys, u"") << "nothing more once logged in";
}

TEST(AutoLogin, DuplicateLoginAnsweredAsTheSiteSaysOnce) {
  for (const auto& [dup, answer] : {std::pair{DuplicateLogin::Keep, u"n\r"}, std::pair{DuplicateLogin::Kick, u"y\r"}}) {
    ReplayedScreen replay;
    AutoLogin login(Tester(dup), u"test1234", 0ms);
    // The recording holds the id and password prompts too; give them one at a time.
    login.OnScreen(PromptScreen(u"請輸入代號，或以 guest 參觀，或以 new 註冊: "), 1s);
    login.OnScreen(PromptScreen(u"請輸入您的密碼: "), 2s);
    const ScreenRows question = replay.Show({"duplicate_login_question.bin"});
    EXPECT_EQ(login.OnScreen(question, 3s).keys, answer);
    ScreenRows again = question;
    again.rows[0] = u"redrawn";
    EXPECT_EQ(login.OnScreen(again, 4s).keys, u"");
  }
}

TEST(AutoLogin, WrongPasswordStopsAndIsNeverRetried) {
  ReplayedScreen replay;
  AutoLogin login(Tester(), u"wrong999", 0ms);
  login.OnScreen(PromptScreen(u"請輸入代號，或以 guest 參觀，或以 new 註冊: "), 1s);
  EXPECT_TRUE(login.OnScreen(PromptScreen(u"請輸入您的密碼: "), 2s).keysSecret);
  const LoginOutput refused = login.OnScreen(replay.Show({"wrong_1_prompts.bin", "wrong_2_refused.bin"}), 3s);
  EXPECT_EQ(refused.event, LoginEvent::Stopped);
  EXPECT_EQ(refused.stop, LoginStop::WrongPassword);
  EXPECT_EQ(refused.keys, u"");
  EXPECT_EQ(refused.notice, "Auto-login stopped: the host refused the password; it is not tried again");
  // The host asks again: the reader answers, not us.
  EXPECT_EQ(login.OnScreen(PromptScreen(u"請輸入代號: "), 4s).keys, u"");
  EXPECT_EQ(login.OnScreen(PromptScreen(u"請輸入您的密碼: "), 5s).keys, u"");
}

TEST(AutoLogin, HandsOverOnQuestionsItHasNoAnswerFor) {
  ReplayedScreen replay;
  AutoLogin attempts(Tester(), u"test1234", 0ms);
  attempts.OnScreen(PromptScreen(u"請輸入代號: "), 1s);
  attempts.OnScreen(PromptScreen(u"請輸入您的密碼: "), 2s);
  EXPECT_EQ(attempts.OnScreen(replay.Show({"attempts_1_welcome.bin"}), 3s).keys, u" ");
  EXPECT_EQ(attempts.OnScreen(replay.Show({"attempts_2_question.bin"}), 4s).stop, LoginStop::UnknownQuestion);

  AutoLogin twoFactor(Tester(), u"test1234", 0ms);
  twoFactor.OnScreen(PromptScreen(u"請輸入代號: "), 1s);
  twoFactor.OnScreen(PromptScreen(u"請輸入您的密碼: "), 2s);
  const LoginOutput code = twoFactor.OnScreen(PromptScreen(u"請輸入兩階段(2FA)驗證碼(6位限時數字 或 8位救援碼):", 21), 3s);
  EXPECT_EQ(code.stop, LoginStop::TwoFactor);
  EXPECT_EQ(code.notice, "Auto-login stopped: the host asks for a two-factor code");
}

TEST(AutoLogin, StopsWhenTheExpectedPromptDoesNotComeIn20Seconds) {
  AutoLogin none(Tester(), u"test1234", 100s);
  EXPECT_EQ(none.Deadline(), 120s);
  EXPECT_EQ(none.OnTime(119'999ms).event, LoginEvent::None);
  const LoginOutput late = none.OnTime(120s);
  EXPECT_EQ(late.stop, LoginStop::Timeout);
  EXPECT_EQ(late.notice, "Auto-login stopped: the user-id prompt did not come within 20 s");
  EXPECT_EQ(none.Deadline(), std::nullopt);

  // Each answer restarts the wait; after the password the main menu is awaited.
  AutoLogin menu(Tester(), u"test1234", 0s);
  menu.OnScreen(PromptScreen(u"請輸入代號: "), 15s);
  menu.OnScreen(PromptScreen(u"請輸入您的密碼: "), 30s);
  EXPECT_EQ(menu.OnScreen(WrittenScreen({u"正在檢查密碼..."}, 0, 0), 49s).event, LoginEvent::None);
  EXPECT_EQ(menu.OnScreen(WrittenScreen({u"歡迎"}, 0, 0), 50s).notice,
            "Auto-login stopped: the main menu did not come within 20 s");
}

TEST(AutoLogin, PasswordOnlyAtThePasswordPromptAtTheCursor) {
  AutoLogin login(Tester(), u"test1234", 0ms);
  // A password prompt before the user id was asked for: not ours to answer.
  EXPECT_EQ(login.OnScreen(PromptScreen(u"Password: "), 1s).keys, u"");
  login.OnScreen(PromptScreen(u"login: "), 2s);
  // The host prints the word elsewhere while the cursor waits on another row.
  ScreenRows elsewhere = WrittenScreen({u"", u"", u"Password:"}, 23, 0);
  EXPECT_EQ(login.OnScreen(elsewhere, 3s).keys, u"");
  ScreenRows trailing = PromptScreen(u"Password: please wait");
  EXPECT_EQ(login.OnScreen(trailing, 4s).keys, u"");
  EXPECT_EQ(login.OnScreen(PromptScreen(u"Password:"), 5s).keys, u"test1234\r");
  EXPECT_EQ(login.OnScreen(PromptScreen(u"Password:", 10), 6s).keys, u"") << "typed once";
}

TEST(AutoLogin, AsksTheReaderWhenNoPasswordIsKnown) {
  AutoLogin login(Tester(), std::nullopt, 0s);
  login.OnScreen(PromptScreen(u"請輸入代號: "), 1s);
  const ScreenRows prompt = PromptScreen(u"請輸入您的密碼: ");
  EXPECT_EQ(login.OnScreen(prompt, 2s).event, LoginEvent::PasswordNeeded);
  EXPECT_EQ(login.OnScreen(prompt, 3s).event, LoginEvent::None) << "asked once";
  EXPECT_EQ(login.OnTime(5min).event, LoginEvent::None) << "the reader's time is not the host's";
  // The prompt went away meanwhile: the answer is kept back.
  EXPECT_EQ(login.SupplyPassword(u"test1234", WrittenScreen({}, 0, 0), 6min).keys, u"");
  EXPECT_EQ(login.OnScreen(prompt, 6min + 1s).keys, u"test1234\r");
}

}  // namespace
}  // namespace quill::testing
