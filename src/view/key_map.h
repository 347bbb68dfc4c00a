#pragma once
// The keys that send escape sequences instead of a character.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/click_action.h"
#include "terminal/double_byte_keys.h"

namespace quill {

// The bytes a Qt key sends (no Shift, Ctrl or Alt held), or empty: the key's character,
// if any, goes the typed-character way.
std::string_view KeyBytes(int qtKey);

// Left, Right and Delete, whose bytes the double-byte cursor may double (Backspace is a
// typed character); nothing for the other keys.
std::optional<CursorKey> DoubleByteCursorKey(int qtKey);

// The bytes mouse browsing sends for keys: each as the key typed would send it (Enter a
// CR, Space a space), the cursor keys never doubled.
std::string BrowseKeyBytes(const std::vector<BrowseKey>& keys);

}  // namespace quill
