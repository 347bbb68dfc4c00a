#include "bbs/prompts.h"

#include <algorithm>
#include <array>

namespace quill {

namespace {

constexpr std::array<std::u16string_view, 4> kUserIdWords{u"請輸入代號", u"login:", u"帳號", u"User ID"};
constexpr std::array<std::u16string_view, 3> kPasswordWords{u"請輸入您的密碼", u"密碼", u"Password:"};
constexpr std::array<std::u16string_view, 2> kTwoFactorWords{u"兩階段", u"驗證碼"};
constexpr std::u16string_view kDuplicateLogin = u"您想刪除其他重複登入的連線嗎";
constexpr std::array<std::u16string_view, 2> kAnyKeyWords{u"請按任意鍵繼續", u"press any key"};
constexpr std::array<std::u16string_view, 4> kWrongPasswordWords{u"密碼不對", u"密碼錯誤", u"Login incorrect",
                                                                 u"incorrect password"};
constexpr std::u16string_view kMainMenu = u"【主功能表】";
constexpr std::u16string_view kQuestionEnds = u":：?？]>";
constexpr int kRowsAround = 3;  // a host may print its refusal a few rows from the new prompt

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

std::u16string_view TrimRight(std::u16string_view text) {
  const size_t end = text.find_last_not_of(u' ');
  return end == std::u16string_view::npos ? std::u16string_view{} : text.substr(0, end + 1);
}

template <size_t N>
bool ContainsAny(std::u16string_view text, const std::array<std::u16string_view, N>& words) {
  return std::any_of(words.begin(), words.end(), [&](std::u16string_view w) { return ContainsText(text, w); });
}

// "[Y/n]", "[y/N]" and the like at the end of the line.
bool EndsWithYesNo(std::u16string_view line) {
  if (line.size() < 5) return false;
  const std::u16string_view tail = line.substr(line.size() - 5);
  return tail[0] == u'[' && FoldAscii(tail[1]) == u'y' && tail[2] == u'/' && FoldAscii(tail[3]) == u'n' &&
         tail[4] == u']';
}

// The text left of the cursor on its row, trailing blanks removed, or the row above
// when that is blank (a host may end its prompt with a line break).
std::u16string_view PromptLine(const ScreenRows& screen) {
  if (screen.rows.empty()) return {};
  const std::u16string_view row = screen.rows[size_t(screen.cursorRow)];
  const std::u16string_view left = TrimRight(row.substr(0, std::min(row.size(), size_t(screen.cursorIndex))));
  if (!left.empty() || screen.cursorRow == 0) return left;
  return TrimRight(screen.rows[size_t(screen.cursorRow - 1)]);
}

}  // namespace

bool ContainsText(std::u16string_view text, std::u16string_view needle) {
  const auto same = [](char16_t a, char16_t b) { return FoldAscii(a) == FoldAscii(b); };
  return needle.empty() || std::search(text.begin(), text.end(), needle.begin(), needle.end(), same) != text.end();
}

LoginPrompt PromptAtCursor(const ScreenRows& screen) {
  const std::u16string_view line = PromptLine(screen);
  if (line.empty() || kQuestionEnds.find(line.back()) == std::u16string_view::npos) return LoginPrompt::None;
  if (ContainsAny(line, kTwoFactorWords)) return LoginPrompt::TwoFactor;
  if (ContainsText(line, kDuplicateLogin)) return LoginPrompt::DuplicateLogin;
  if (ContainsAny(line, kUserIdWords)) return LoginPrompt::UserId;
  if (ContainsAny(line, kPasswordWords)) return LoginPrompt::Password;
  if (EndsWithYesNo(line)) return LoginPrompt::OtherQuestion;
  return LoginPrompt::None;
}

bool AsksForAnyKey(const ScreenRows& screen) {
  if (screen.rows.empty()) return false;
  return ContainsAny(screen.rows[size_t(screen.cursorRow)], kAnyKeyWords) ||
         ContainsAny(screen.rows.back(), kAnyKeyWords);
}

bool ShowsWrongPassword(const ScreenRows& screen) {
  const int first = std::max(0, screen.cursorRow - kRowsAround);
  const int last = std::min(int(screen.rows.size()) - 1, screen.cursorRow + kRowsAround);
  for (int row = first; row <= last; ++row)
    if (ContainsAny(screen.rows[size_t(row)], kWrongPasswordWords)) return true;
  return false;
}

bool ShowsMainMenu(const ScreenRows& screen) {
  return !screen.rows.empty() && ContainsText(screen.rows.front(), kMainMenu);
}

}  // namespace quill
