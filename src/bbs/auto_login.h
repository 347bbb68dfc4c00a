#pragma once
// Logging in to a PTT-family host by itself: fed each screen update and the time (no
// timers of its own), it types the user id at the user-id prompt once, the password at
// the password prompt once, answers the duplicate-login question as the site says,
// presses a key at "press any key" screens and, at the main menu, types the post-login
// keys. It hands over to the reader, with a one-line notice, on a refused password
// (never tried again: hosts lock accounts), a two-factor prompt, a question it has no
// answer for, or a prompt that does not come within kLoginPromptWait.
#include <optional>
#include <string>

#include "bbs/login_machine.h"

namespace quill {

enum class DuplicateLogin { Keep, Kick };

struct AutoLoginSettings {
  std::u16string userId;
  // Typed once the main menu shows: the site's own keys, then any keys that return
  // to the reader's board.
  std::u16string postLoginKeys;
  DuplicateLogin duplicateLogin = DuplicateLogin::Keep;
};

class AutoLogin final : public LoginMachine {
 public:
  // password: nullopt when none is stored; the reader is then asked for it
  // (LoginEvent::PasswordNeeded) when the password prompt shows.
  AutoLogin(AutoLoginSettings settings, std::optional<std::u16string> password, LoginClock now);

  LoginOutput OnScreen(const ScreenRows& screen, LoginClock now) override;
  LoginOutput OnTime(LoginClock now) override;
  // The reader's answer to PasswordNeeded; typed only if the password prompt is still
  // at the cursor of screen.
  LoginOutput SupplyPassword(std::u16string password, const ScreenRows& screen, LoginClock now) override;

  bool Running() const override { return state_ != State::LoggedIn && state_ != State::Stopped; }
  // When OnTime should next be called; nullopt while nothing is timed.
  std::optional<LoginClock> Deadline() const override { return Running() ? deadline_.At() : std::nullopt; }

 private:
  enum class State { UserId, Password, ReaderPassword, MainMenu, LoggedIn, Stopped };

  LoginOutput AfterPassword(const ScreenRows& screen, LoginClock now);
  LoginOutput TypePassword(const ScreenRows& screen, LoginClock now);
  LoginOutput Answer(std::u16string keys, State next, const ScreenRows& screen, LoginClock now);
  LoginOutput Stop(LoginStop why, std::string notice);

  AutoLoginSettings settings_;
  LoginSecret password_;
  PromptDeadline deadline_;
  State state_ = State::UserId;
  bool duplicateAnswered_ = false;
  // The screen last answered: until the host changes it, its prompt is answered already.
  ScreenRows answered_;
};

}  // namespace quill
