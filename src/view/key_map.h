#pragma once
// The keys that send escape sequences instead of a character.
#include <string_view>

namespace quill {

// The bytes a Qt key sends (no Shift, Ctrl or Alt held), or empty: the key's character,
// if any, goes the typed-character way.
std::string_view KeyBytes(int qtKey);

}  // namespace quill
