#include "bbs/step_login.h"

#include <algorithm>

#include "bbs/prompts.h"
#include "text/visible_text.h"

namespace quill {

namespace {

// "TEXT" as UTF-8 with its controls made visible.
std::string Quoted(std::u16string_view text) {
  std::string out = "\"";
  for (char16_t unit : text) AppendVisible(out, unit);
  out += '"';
  return out;
}

}  // namespace

StepLogin::StepLogin(std::vector<LoginStepSpec> steps, std::optional<std::u16string> password, LoginClock now)
    : steps_(std::move(steps)), password_(std::move(password)), deadline_(now) {}

LoginOutput StepLogin::Stop(LoginStop why, std::string notice) {
  running_ = false;
  password_.Wipe();
  return LoginOutput::Stop(why, "Auto-login stopped: " + std::move(notice));
}

bool StepLogin::PromptNearCursor(const ScreenRows& screen) const {
  if (next_ == 0 || steps_[next_ - 1].kind != LoginStepSpec::Kind::Expect || screen.rows.empty()) return false;
  const std::u16string& prompt = steps_[next_ - 1].text;
  const int row = screen.cursorRow;
  return ContainsText(screen.rows[size_t(row)], prompt) || (row > 0 && ContainsText(screen.rows[size_t(row - 1)], prompt));
}

LoginOutput StepLogin::OnScreen(const ScreenRows& screen, LoginClock now) {
  LoginOutput out;
  while (running_ && next_ < steps_.size()) {
    const LoginStepSpec& step = steps_[next_];
    if (step.kind == LoginStepSpec::Kind::Expect) {
      const bool shown = std::any_of(screen.rows.begin(), screen.rows.end(),
                                     [&](const std::u16string& row) { return ContainsText(row, step.text); });
      if (!shown) break;
    } else if (step.kind == LoginStepSpec::Kind::Send) {
      out.keys += step.text;
    } else {
      if (!PromptNearCursor(screen)) break;
      if (!password_.Known()) {
        if (askedReader_ || !out.keys.empty()) break;  // the keys before it go out first
        askedReader_ = true;
        deadline_.Pause();
        out.event = LoginEvent::PasswordNeeded;
        return out;
      }
      LoginOutput typed = password_.TakeAsKeys();
      out.keys += typed.keys;
      out.keysSecret = true;
    }
    ++next_;
    deadline_.Restart(now);
  }
  if (!running_) return out;
  if (next_ == steps_.size()) {
    running_ = false;
    out.event = LoginEvent::LoggedIn;
    return out;
  }
  if (out.keys.empty()) return OnTime(now);
  return out;
}

LoginOutput StepLogin::SupplyPassword(std::u16string password, const ScreenRows& screen, LoginClock now) {
  if (!running_ || !askedReader_ || password_.Known()) return {};
  password_.Set(std::move(password));
  deadline_.Restart(now);
  return OnScreen(screen, now);
}

LoginOutput StepLogin::OnTime(LoginClock now) {
  if (!running_ || !deadline_.Passed(now)) return {};
  const LoginStepSpec& step = steps_[next_];
  if (step.kind == LoginStepSpec::Kind::Password)
    return Stop(LoginStop::Timeout, "no password prompt near the cursor within " + LoginWaitText());
  return Stop(LoginStop::Timeout, Quoted(step.text) + " did not show within " + LoginWaitText());
}

}  // namespace quill
