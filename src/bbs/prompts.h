#pragma once
// What a login screen asks. Prompts are judged on the prompt line only: the text left of
// the cursor on its row (or, when that is blank, the row above), and only while it ends
// the way a question waiting for an answer ends (':', '?', ']' ...). Text the host shows
// anywhere else, or a prompt already answered, is no prompt.
#include <string_view>

#include "bbs/screen_rows.h"

namespace quill {

enum class LoginPrompt {
  None,
  UserId,          // 請輸入代號, login:, 帳號, User ID
  Password,        // 請輸入您的密碼, 密碼, Password:
  DuplicateLogin,  // 您想刪除其他重複登入的連線嗎
  TwoFactor,       // 兩階段, 驗證碼
  OtherQuestion,   // any other [Y/n] question: auto-login has no answer for it
};

// A line that both names the user id and the password counts as a user-id prompt: the
// password is never sent where the user id might be meant.
LoginPrompt PromptAtCursor(const ScreenRows& screen);

// 請按任意鍵繼續 (or "press any key") on the cursor's row or the last row.
bool AsksForAnyKey(const ScreenRows& screen);

// The host's refusal of a password, on the rows around the cursor.
bool ShowsWrongPassword(const ScreenRows& screen);

// 【主功能表】 in the header row: a PTT-family host's main menu, the end of a login.
bool ShowsMainMenu(const ScreenRows& screen);

// needle in text, ASCII letters compared without case.
bool ContainsText(std::u16string_view text, std::u16string_view needle);

}  // namespace quill
