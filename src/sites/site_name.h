#pragma once
// Site names: what the reader calls a site, and the keyring's key for its password.
#include <string>
#include <string_view>

namespace quill {

// The name with blanks (spaces, tabs, U+00A0, U+3000) trimmed from both ends. Throws
// SiteError when that is empty, is not UTF-8, or holds a control character (the
// controls of text/visible_text.h, bidirectional ones included).
std::string NormalizeSiteName(std::string_view name);

// Names are unique in the book with letter case aside: A-Z, full-width Ａ-Ｚ, Latin-1,
// Greek and Cyrillic capitals fold to small letters.
std::string FoldSiteName(std::string_view name);
inline bool SameSiteName(std::string_view a, std::string_view b) { return FoldSiteName(a) == FoldSiteName(b); }

}  // namespace quill
