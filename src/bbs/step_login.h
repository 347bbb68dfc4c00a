#pragma once
// A login written as steps, for hosts the prompt recognisers do not know: wait until a
// text shows, type a text, type the password. Fed screens and the time as AutoLogin is;
// each wait is limited to kLoginPromptWait.
#include <optional>
#include <string>
#include <vector>

#include "bbs/login_machine.h"
#include "bbs/login_step.h"

namespace quill {

class StepLogin final : public LoginMachine {
 public:
  // A Password step types the password only while the text of the Expect step before it
  // is on the cursor's row or the row above: a host that shows that text elsewhere gets
  // nothing. Without such an Expect step it is never typed.
  StepLogin(std::vector<LoginStepSpec> steps, std::optional<std::u16string> password, LoginClock now);

  LoginOutput OnScreen(const ScreenRows& screen, LoginClock now) override;
  LoginOutput OnTime(LoginClock now) override;
  LoginOutput SupplyPassword(std::u16string password, const ScreenRows& screen, LoginClock now) override;

  bool Running() const override { return running_; }
  std::optional<LoginClock> Deadline() const override { return running_ ? deadline_.At() : std::nullopt; }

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
