// Login prompts, "press any key", the refused password and the main menu, on screens
// recorded from the PTT server and on prompts of other hosts written here.
#include "bbs/prompts.h"

#include <gtest/gtest.h>

#include "screen_replay.h"

namespace quill::testing {
namespace {

struct RealScreen {
  std::vector<const char*> files;  // replayed in order into one session
  LoginPrompt prompt;
  bool anyKey;
  bool wrongPassword;
  bool mainMenu;
};

TEST(Prompts, RecognisedOnRecordedScreens) {
  const RealScreen cases[] = {
      {{"login_1_user_id_prompt.bin"}, LoginPrompt::UserId, false, false, false},
      {{"login_1_user_id_prompt.bin", "login_2_password_prompt.bin"}, LoginPrompt::Password, false, false, false},
      {{"login_1_user_id_prompt.bin", "login_2_password_prompt.bin", "login_3_press_any_key.bin"},
       LoginPrompt::None, true, false, false},
      {{"login_1_user_id_prompt.bin", "login_2_password_prompt.bin", "login_3_press_any_key.bin",
        "login_4_main_menu.bin"},
       LoginPrompt::None, false, false, true},
      // The refusal comes with a fresh user-id prompt two rows above it.
      {{"wrong_1_prompts.bin", "wrong_2_refused.bin"}, LoginPrompt::UserId, false, true, false},
      {{"duplicate_login_question.bin"}, LoginPrompt::DuplicateLogin, false, false, false},
      // After an earlier wrong password: whether to delete the record of failed attempts.
      {{"attempts_1_welcome.bin", "attempts_2_question.bin"}, LoginPrompt::OtherQuestion, false, false, false},
  };
  for (const RealScreen& c : cases) {
    ReplayedScreen replay;
    ScreenRows screen;
    for (const char* file : c.files) screen = replay.Show({file});
    SCOPED_TRACE(c.files.back());
    EXPECT_EQ(PromptAtCursor(screen), c.prompt);
    EXPECT_EQ(AsksForAnyKey(screen), c.anyKey);
    EXPECT_EQ(ShowsWrongPassword(screen), c.wrongPassword);
    EXPECT_EQ(ShowsMainMenu(screen), c.mainMenu);
  }
}

TEST(Prompts, ScreenRowsCountDoubleWidthCharactersOnce) {
  ReplayedScreen replay;
  const ScreenRows screen = replay.Show({"login_1_user_id_prompt.bin", "login_2_password_prompt.bin"});
  ASSERT_EQ(screen.rows.size(), 24u);
  EXPECT_EQ(screen.cursorRow, 21);
  // Seven double-width characters, ':' and a space: cell 16, unit 9.
  EXPECT_EQ(screen.rows[21].substr(0, size_t(screen.cursorIndex)), u"請輸入您的密碼: ");
  EXPECT_EQ(screen.rows[21].size(), 80u - 7u);
}

TEST(Prompts, JudgedOnThePromptLineOnly) {
  struct Case {
    const char* what;
    ScreenRows screen;
    LoginPrompt prompt;
  };
  const Case cases[] = {
      {"login:", PromptScreen(u"Debian login: "), LoginPrompt::UserId},
      {"letters of any case", PromptScreen(u"USER ID:"), LoginPrompt::UserId},
      {"帳號", PromptScreen(u"請輸入帳號："), LoginPrompt::UserId},
      {"Password:", PromptScreen(u"Password: "), LoginPrompt::Password},
      {"user id and password named together", PromptScreen(u"請輸入帳號密碼:"), LoginPrompt::UserId},
      {"two-factor", PromptScreen(u"請輸入兩階段(2FA)驗證碼(6位限時數字 或8位救援碼):"), LoginPrompt::TwoFactor},
      {"verification code", PromptScreen(u"驗證碼:"), LoginPrompt::TwoFactor},
      {"a question of its own", PromptScreen(u"Delete old mail? [y/N] "), LoginPrompt::OtherQuestion},
      {"prompt on the row above a blank cursor row", WrittenScreen({u"", u"Password:"}, 2, 0), LoginPrompt::Password},
      {"text after the prompt", PromptScreen(u"Password: is what the sysop asks for"), LoginPrompt::None},
      {"prompt answered already", PromptScreen(u"login: tester"), LoginPrompt::None},
      {"prompt right of the cursor", [] {
         ScreenRows s = PromptScreen(u"Password:");
         s.cursorIndex = 0;
         return s;
       }(),
       LoginPrompt::None},
      {"prompt far from the cursor", WrittenScreen({u"", u"", u"", u"Password:"}, 23, 0), LoginPrompt::None},
      {"an empty screen", ScreenRows{}, LoginPrompt::None},
  };
  for (const Case& c : cases) EXPECT_EQ(PromptAtCursor(c.screen), c.prompt) << c.what;
}

TEST(Prompts, AnyKeyAndRefusalOnlyWhereHostsPutThem) {
  EXPECT_TRUE(AsksForAnyKey(WrittenScreen({u"", u"Press any key to continue"}, 1, 25)));
  // A line of an article that happens to say it, far from the cursor and the last row.
  EXPECT_FALSE(AsksForAnyKey(WrittenScreen({u"", u"", u"請按任意鍵繼續"}, 10, 0)));
  EXPECT_TRUE(ShowsWrongPassword(WrittenScreen({u"", u"", u"", u"", u"Login incorrect"}, 6, 0)));
  EXPECT_FALSE(ShowsWrongPassword(WrittenScreen({u"密碼錯誤"}, 10, 0)));
  EXPECT_FALSE(ShowsMainMenu(WrittenScreen({u"", u"【主功能表】"}, 0, 0)));
}

}  // namespace
}  // namespace quill::testing
