#include "bbs/auto_login.h"

#include "bbs/prompts.h"

namespace quill {

namespace {

// Space, not Enter: should the key arrive after the screen moved on, a space at a
// menu selects nothing.
constexpr std::u16string_view kAnyKey = u" ";

const char* Awaited(bool password, bool menu) {
  return password ? "the password prompt" : menu ? "the main menu" : "the user-id prompt";
}

}  // namespace

AutoLogin::AutoLogin(AutoLoginSettings settings, std::optional<std::u16string> password, LoginClock now)
    : settings_(std::move(settings)), password_(std::move(password)), deadline_(now) {}

LoginOutput AutoLogin::Answer(std::u16string keys, State next, const ScreenRows& screen, LoginClock now) {
  state_ = next;
  answered_ = screen;
  deadline_.Restart(now);
  LoginOutput out;
  out.keys = std::move(keys);
  return out;
}

LoginOutput AutoLogin::Stop(LoginStop why, std::string notice) {
  state_ = State::Stopped;
  password_.Wipe();
  return LoginOutput::Stop(why, "Auto-login stopped: " + std::move(notice));
}

LoginOutput AutoLogin::TypePassword(const ScreenRows& screen, LoginClock now) {
  LoginOutput out = password_.TakeAsKeys();
  state_ = State::MainMenu;
  answered_ = screen;
  deadline_.Restart(now);
  return out;
}

LoginOutput AutoLogin::OnScreen(const ScreenRows& screen, LoginClock now) {
  if (!Running() || screen == answered_) return OnTime(now);
  if (state_ == State::MainMenu) return AfterPassword(screen, now);
  const LoginPrompt prompt = PromptAtCursor(screen);
  if (prompt == LoginPrompt::TwoFactor) return Stop(LoginStop::TwoFactor, "the host asks for a two-factor code");
  if (state_ == State::UserId && prompt == LoginPrompt::UserId)
    return Answer(settings_.userId + u"\r", State::Password, screen, now);
  if (state_ == State::Password) {
    if (ShowsWrongPassword(screen) || prompt == LoginPrompt::UserId)
      return Stop(LoginStop::WrongPassword, "the host refused the user id; it is not tried again");
    if (prompt == LoginPrompt::Password) {
      if (password_.Known()) return TypePassword(screen, now);
      state_ = State::ReaderPassword;
      deadline_.Pause();
      return {{}, false, LoginEvent::PasswordNeeded, LoginStop::None, {}};
    }
  }
  if (state_ == State::ReaderPassword) return {};
  if (prompt == LoginPrompt::OtherQuestion)
    return Stop(LoginStop::UnknownQuestion, "the host asks a question auto-login does not answer");
  if (AsksForAnyKey(screen)) return Answer(std::u16string(kAnyKey), state_, screen, now);
  return OnTime(now);
}

LoginOutput AutoLogin::AfterPassword(const ScreenRows& screen, LoginClock now) {
  if (ShowsMainMenu(screen)) {
    state_ = State::LoggedIn;
    return {settings_.postLoginKeys, false, LoginEvent::LoggedIn, LoginStop::None, {}};
  }
  if (ShowsWrongPassword(screen))
    return Stop(LoginStop::WrongPassword, "the host refused the password; it is not tried again");
  switch (PromptAtCursor(screen)) {
    case LoginPrompt::TwoFactor:
      return Stop(LoginStop::TwoFactor, "the host asks for a two-factor code");
    case LoginPrompt::UserId:
      return Stop(LoginStop::WrongPassword, "the host asked for the user id again; it is not tried again");
    case LoginPrompt::DuplicateLogin:
      if (duplicateAnswered_) break;
      duplicateAnswered_ = true;
      return Answer(settings_.duplicateLogin == DuplicateLogin::Kick ? u"y\r" : u"n\r", state_, screen, now);
    case LoginPrompt::OtherQuestion:
      return Stop(LoginStop::UnknownQuestion, "the host asks a question auto-login does not answer");
    default:
      break;
  }
  if (AsksForAnyKey(screen)) return Answer(std::u16string(kAnyKey), state_, screen, now);
  return OnTime(now);
}

LoginOutput AutoLogin::SupplyPassword(std::u16string password, const ScreenRows& screen, LoginClock now) {
  if (state_ != State::ReaderPassword) return {};
  password_.Set(std::move(password));
  state_ = State::Password;
  deadline_.Restart(now);
  return OnScreen(screen, now);
}

LoginOutput AutoLogin::OnTime(LoginClock now) {
  if (!Running() || !deadline_.Passed(now)) return {};
  const bool menu = state_ == State::MainMenu;
  return Stop(LoginStop::Timeout, std::string(Awaited(state_ == State::Password, menu)) + " did not come within " +
                                      LoginWaitText());
}

}  // namespace quill
