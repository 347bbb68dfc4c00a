// A site's login steps as one line of text: what each form means, what is refused and
// why, and the written form read back unchanged.
#include "sites/login_steps.h"

#include <gtest/gtest.h>

#include "sites/site.h"

namespace quill {
namespace {

using Kind = LoginStepSpec::Kind;

TEST(LoginSteps, WrittenFormsAndTheStepsTheyMean) {
  const struct {
    std::string_view text;
    LoginSteps steps;
  } cases[] = {
      {"", {}},
      {"expect:請輸入代號|send:guest\\r|expect:密碼|password",
       {{Kind::Expect, u"請輸入代號"}, {Kind::Send, u"guest\r"}, {Kind::Expect, u"密碼"}, {Kind::Password, {}}}},
      {"send:\\e[A\\x00", {{Kind::Send, std::u16string(u"\x1b[A\0", 4)}}},
      {"expect:a\\|b|send:\\|\\\\|expect:c\\\\", {{Kind::Expect, u"a|b"}, {Kind::Send, u"|\\"}, {Kind::Expect, u"c\\"}}},
      {"expect:x: y|send:password", {{Kind::Expect, u"x: y"}, {Kind::Send, u"password"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseLoginSteps("login-steps", c.text), c.steps) << c.text;
    EXPECT_EQ(FormatLoginSteps(c.steps), c.text);
  }
}

TEST(LoginSteps, EachBrokenStepIsRefusedByNumberAndWhy) {
  const struct {
    std::string_view text;
    std::string_view message;
  } cases[] = {
      {"password", "--login-steps: step 1 (password) does not follow an expect step"},
      {"expect:a|send:b|password", "--login-steps: step 3 (password) does not follow an expect step"},
      {"expect:a|", "--login-steps: step 2 is empty"},
      {"|send:a", "--login-steps: step 1 is empty"},
      {"expect:", "--login-steps: step 1 expects nothing"},
      {"send:a|send:", "--login-steps: step 2 sends nothing"},
      {"expect:a\\r", "--login-steps: step 1 expects a control character"},
      {"type:a", "--login-steps: step 1 is not expect:TEXT, send:TEXT or password"},
      {"Expect:a", "--login-steps: step 1 is not expect:TEXT, send:TEXT or password"},
      {"expect:a|password:x", "--login-steps: step 2 is not expect:TEXT, send:TEXT or password"},
      {"send:\\q", "--login-steps: step 1 has unknown escape \\q"},
      {"send:a\\", "--login-steps: step 1 has the text"},  // ends inside an escape
      {"send:\\x4", "--login-steps: step 1 has \\x takes two hexadecimal digits"},
      {"send:\xff", "--login-steps: step 1 has the text"},  // not UTF-8
  };
  for (const auto& c : cases) {
    try {
      ParseLoginSteps("--login-steps", c.text);
      ADD_FAILURE() << "accepted " << c.text << "; wanted: " << c.message;
    } catch (const SiteError& error) {
      EXPECT_TRUE(std::string_view(error.what()).starts_with(c.message)) << error.what();
    }
  }
}

}  // namespace
}  // namespace quill
