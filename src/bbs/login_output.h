#pragma once
// What a login machine asks of its session after a screen update or a clock tick, and
// the parts the machines share: the per-prompt time limit and the password's keeping.
#include <chrono>
#include <optional>
#include <string>

namespace quill {

using LoginClock = std::chrono::milliseconds;  // any steady clock's time since its epoch

// How long a login waits for the prompt it expects next before it hands over.
inline constexpr LoginClock kLoginPromptWait = std::chrono::seconds(20);
inline std::string LoginWaitText() {
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kLoginPromptWait).count()) + " s";
}

enum class LoginEvent {
  None,
  PasswordNeeded,  // the password prompt is shown and no password is known: ask the reader
  LoggedIn,        // done; the keys hold the post-login keys
  Stopped,         // handed over to the reader; the notice says why
};

enum class LoginStop { None, WrongPassword, TwoFactor, UnknownQuestion, Timeout };

struct LoginOutput {
  std::u16string keys;      // to type, in the session's character set
  bool keysSecret = false;  // the keys hold the password: never log, echo or record them
  LoginEvent event = LoginEvent::None;
  LoginStop stop = LoginStop::None;
  std::string notice;  // UTF-8, one line, for the reader when stopped

  static LoginOutput Stop(LoginStop why, std::string notice) {
    return {{}, false, LoginEvent::Stopped, why, std::move(notice)};
  }
};

// The password until it is typed: wiped from memory once used or dropped.
class LoginSecret {
 public:
  LoginSecret() = default;
  explicit LoginSecret(std::optional<std::u16string> password) : password_(std::move(password)) {}
  LoginSecret(const LoginSecret&) = delete;
  LoginSecret& operator=(const LoginSecret&) = delete;
  ~LoginSecret() { Wipe(); }

  bool Known() const { return password_.has_value(); }
  void Set(std::u16string password);
  // The password and Enter, as keys to send; the kept copy is wiped.
  LoginOutput TakeAsKeys();
  void Wipe();

 private:
  std::optional<std::u16string> password_;
};

// A time limit restarted by each answer; paused while the reader is asked for something.
class PromptDeadline {
 public:
  explicit PromptDeadline(LoginClock now) : at_(now + kLoginPromptWait) {}
  void Restart(LoginClock now) { at_ = now + kLoginPromptWait; }
  void Pause() { at_.reset(); }
  bool Passed(LoginClock now) const { return at_ && now >= *at_; }
  std::optional<LoginClock> At() const { return at_; }

 private:
  std::optional<LoginClock> at_;
};

}  // namespace quill
