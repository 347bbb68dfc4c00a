#pragma once
// Text a host supplies, made safe to show outside the terminal grid (a command-line
// message, a message box): control characters become visible escapes, so the text
// cannot clear the user's screen, set the window title or reorder what is shown.
#include <string>
#include <string_view>

namespace quill {

// C0 controls, DEL, C1 controls, the bidirectional formatting characters (U+061C,
// U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) and the line and paragraph
// separators (U+2028, U+2029).
bool IsHiddenControl(char32_t code);

// The length of the well-formed UTF-8 sequence that starts bytes (not empty), with its
// code point in code; 0 when the first byte starts none (overlong forms and surrogates
// included).
size_t DecodeUtf8(std::string_view bytes, char32_t& code);

// code as UTF-8; a surrogate or a value beyond U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t code);

// code as UTF-8, or, for a hidden control, as "\xhh" below U+0100 and "\uhhhh" above.
void AppendVisible(std::string& out, char32_t code);

// UTF-8 text with each hidden control escaped as AppendVisible does, and each byte
// that is not part of well-formed UTF-8 as "\xhh". Everything else is unchanged, so
// the result is well-formed UTF-8 and escaping it again changes nothing.
std::string VisibleText(std::string_view bytes);

// 'text' with VisibleText's escapes, for quoting what a user or a file gave in a message.
std::string QuotedVisible(std::string_view text);

}  // namespace quill
