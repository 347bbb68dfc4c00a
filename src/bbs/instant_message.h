#pragma once
// Instant messages from other users as PTT-family hosts show them: one row starting with
// a star and the sender's id on cyan, the message on magenta after it.
#include <optional>
#include <string>

namespace quill {

class Terminal;

struct InstantMessage {
  std::u16string sender;
  std::u16string text;  // the host's text, spaces around it trimmed
  bool operator==(const InstantMessage&) const = default;
};

// The message live-screen row `row` shows, if it is one.
std::optional<InstantMessage> InstantMessageAt(const Terminal& terminal, int row);

}  // namespace quill
