#pragma once
// A site's reader lists as text fields (see bbs/reader_lists.h): checked when read, so a
// list that cannot be used never reaches the book.
#include <string>
#include <string_view>

namespace quill {

// The highlight list, one entry a line; throws SiteError "KEY: …" naming a regular
// expression that cannot be used.
std::u16string CheckedHighlights(std::string_view key, std::u16string text);

}  // namespace quill
