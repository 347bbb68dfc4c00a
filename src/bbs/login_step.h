#pragma once
// One step of a login written as steps (see step_login.h): what a site keeps.
#include <string>

namespace quill {

struct LoginStepSpec {
  enum class Kind { Expect, Send, Password };
  Kind kind;
  std::u16string text;  // Expect: shown anywhere on the screen; Send: the keys

  bool operator==(const LoginStepSpec&) const = default;
};

}  // namespace quill
