#include "sites/login_steps.h"

#include <algorithm>

#include "sites/site.h"
#include "text/key_text.h"

namespace quill {

namespace {

constexpr std::string_view kExpect = "expect:";
constexpr std::string_view kSend = "send:";
constexpr std::string_view kPassword = "password";

// The steps' texts, split at each '|' that is not escaped; a "\|" becomes '|', every
// other escape is left for DecodeKeyText.
std::vector<std::string> SplitSteps(std::string_view text) {
  std::vector<std::string> steps(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|') {
      steps.emplace_back();
    } else if (text[i] == '\\' && i + 1 < text.size()) {
      if (text[i + 1] != '|') steps.back() += '\\';
      steps.back() += text[++i];
    } else {
      steps.back() += text[i];
    }
  }
  return steps;
}

bool HasControl(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit < 0xA0); });
}

}  // namespace

LoginSteps ParseLoginSteps(std::string_view what, std::string_view text) {
  LoginSteps steps;
  if (text.empty()) return steps;
  const std::vector<std::string> written = SplitSteps(text);
  for (size_t i = 0; i < written.size(); ++i) {
    const std::string_view step = written[i];
    auto refuse = [&](const std::string& why) {
      throw SiteError(std::string(what) + ": step " + std::to_string(i + 1) + " " + why);
    };
    auto decode = [&](std::string_view keys) {
      try {
        return DecodeKeyText(keys);
      } catch (const KeyTextError& error) {
        refuse(std::string("has ") + error.what());
      }
      return std::u16string();
    };
    if (step == kPassword) {
      if (steps.empty() || steps.back().kind != LoginStepSpec::Kind::Expect)
        refuse("(password) does not follow an expect step");
      steps.push_back({LoginStepSpec::Kind::Password, {}});
    } else if (step.starts_with(kExpect)) {
      std::u16string shown = decode(step.substr(kExpect.size()));
      if (shown.empty()) refuse("expects nothing");
      if (HasControl(shown)) refuse("expects a control character, which never shows");
      steps.push_back({LoginStepSpec::Kind::Expect, std::move(shown)});
    } else if (step.starts_with(kSend)) {
      std::u16string keys = decode(step.substr(kSend.size()));
      if (keys.empty()) refuse("sends nothing");
      steps.push_back({LoginStepSpec::Kind::Send, std::move(keys)});
    } else {
      refuse(step.empty() ? std::string("is empty") : "is not expect:TEXT, send:TEXT or password");
    }
  }
  return steps;
}

std::string FormatLoginSteps(const LoginSteps& steps) {
  std::string out;
  for (const LoginStepSpec& step : steps) {
    if (!out.empty()) out += '|';
    if (step.kind == LoginStepSpec::Kind::Password) {
      out += kPassword;
      continue;
    }
    out += step.kind == LoginStepSpec::Kind::Expect ? kExpect : kSend;
    for (char c : EncodeKeyText(step.text)) {
      if (c == '|') out += '\\';  // EncodeKeyText escapes every '\', so "\|" is ours alone
      out += c;
    }
  }
  return out;
}

}  // namespace quill
