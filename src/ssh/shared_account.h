#pragma once
// BBS shared SSH accounts: every reader logs in to the same account with no password of
// its own, and the BBS's own login runs inside the terminal.
#include <string_view>

namespace quill {

inline bool IsSharedBbsAccount(std::string_view user) { return user == "bbs" || user == "bbsu"; }

}  // namespace quill
