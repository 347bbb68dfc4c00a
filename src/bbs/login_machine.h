#pragma once
// What a session's driver needs of a login machine (AutoLogin, StepLogin): fed each
// screen update and the time, it says what to type and when it is done.
#include <optional>
#include <string>

#include "bbs/login_output.h"
#include "bbs/screen_rows.h"

namespace quill {

class LoginMachine {
 public:
  virtual ~LoginMachine() = default;

  virtual LoginOutput OnScreen(const ScreenRows& screen, LoginClock now) = 0;
  virtual LoginOutput OnTime(LoginClock now) = 0;
  // The reader's answer to LoginEvent::PasswordNeeded.
  virtual LoginOutput SupplyPassword(std::u16string password, const ScreenRows& screen, LoginClock now) = 0;
  virtual bool Running() const = 0;
  // When OnTime should next be called; nullopt while nothing is timed.
  virtual std::optional<LoginClock> Deadline() const = 0;
};

}  // namespace quill
