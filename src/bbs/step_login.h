#pragma once
// A login written as steps, for hosts the prompt recognisers do not know: wait until a
// text shows, type a text, type the password. Fed screens and the time as AutoLogin is;
// each wait is limited to kLoginPromptWait.
#include <optional>
#include <string>
#include <vector>

#include "bbs/login_output.h"
#include "bbs/screen_rows.h"

namespace quill {

struct LoginStepSpec {
  enum class Kind { Expect, Send, Password };
  Kind kind;
  std::u16string text;  // Expect: shown anywhere on the screen; Send: the keys
};

class StepLogin {
 public:
  // A Password step types the password only while the text of the Expect step before it
  // is on the cursor's row or the row above: a host that shows that text elsewhere gets
  // nothing. Without such an Expect step it is never typed.
  StepLogin(std::vector<LoginStepSpec> steps, std::optional<std::u16string> password, LoginClock now);

  LoginOutput OnScreen(const ScreenRows& screen, LoginClock now);
  LoginOutput OnTime(LoginClock now);
  LoginOutput SupplyPassword(std::u16string password, const ScreenRows& screen, LoginClock now);

  bool Running() const { return running_; }
  std::optional<LoginClock> Deadline() const { return running_ ? deadline_.At() : std::nullopt; }

 private:
  bool PromptNearCursor(const ScreenRows& screen) const;
  LoginOutput Stop(LoginStop why, std::string notice);

  std::vector<LoginStepSpec> steps_;
  size_t next_ = 0;
  LoginSecret password_;
  PromptDeadline deadline_;
  bool running_ = true;
  bool askedReader_ = false;
};

}  // namespace quill
