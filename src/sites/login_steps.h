#pragma once
// A site's own login steps as one line of text, for hosts the prompt recognisers do not
// know:  expect:請輸入代號|send:guest\r|expect:密碼|password
// Steps are split at '|'. expect:TEXT waits until TEXT shows, send:TEXT types it, and
// password types the stored password (it must follow an expect step: it is typed only
// while that text is at the cursor). Texts use the escapes of text/key_text.h, and \| for
// a '|' of their own. The empty text is no steps.
#include <string>
#include <string_view>
#include <vector>

#include "bbs/login_step.h"

namespace quill {

using LoginSteps = std::vector<LoginStepSpec>;

// Throws SiteError naming the setting (what) and the step at fault.
LoginSteps ParseLoginSteps(std::string_view what, std::string_view text);

// The text ParseLoginSteps reads back unchanged.
std::string FormatLoginSteps(const LoginSteps& steps);

}  // namespace quill
