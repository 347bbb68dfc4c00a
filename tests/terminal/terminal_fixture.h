#pragma once
// A terminal driven the way the Telnet layer drives it, with an owner that records
// every call, and small helpers to fill and read the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal.h"

namespace quill::test {

class RecordingOwner final : public TerminalOwner {
 public:
  void SetCursorHidden(bool hidden) override { hiddenCalls.push_back(hidden); }
  void SendReply(const uint8_t* data, int count) override { replies.append(reinterpret_cast<const char*>(data), size_t(count)); }
  bool IsLogging() const override { return logging; }
  TLogType LogType() const override { return logType; }
  void LogText(std::u16string_view text) override {
    if (logging) log += text;
  }
  void LogChar(char16_t code) override {
    if (logging) loggedChars += code;
  }

  std::vector<bool> hiddenCalls;
  std::string replies;
  bool logging = false;
  TLogType logType = kAllLogTypes;
  std::u16string log;
  std::u16string loggedChars;
};

class TerminalTest : public ::testing::Test {
 protected:
  Terminal& term() { return *term_; }
  ScreenCell& At(int col, int row) { return term_->Cell(term_->RingIndex(row), col); }

  // ESC followed by a sequence written as it travels, e.g. "[5;20r" or "M": all but the
  // last byte are the collected buffer, the last byte is the final byte.
  void Esc(std::string_view sequence) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(sequence.data());
    term_->ExecuteEscape({bytes, sequence.size() - 1}, bytes[sequence.size() - 1]);
  }

  // Feeds text as the Telnet layer does: one character per call; returns the result
  // of the last call.
  int Put(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int pos = 0;
    int result = 0;
    while (pos < int(text.size())) {
      result = term_->PutText(bytes + pos, int(text.size()) - pos);
      if (result < 0) break;
      pos += result;
    }
    return result;
  }

  // Gives every cell of screen rows 0..23 a code naming its row ('a' + row), all 321
  // columns, so that moved and blanked rows can be told apart.
  void MarkRows() {
    for (int row = 0; row < 24; ++row)
      for (int col = 0; col < Terminal::LineCells; ++col) At(col, row).ch.code = char16_t(u'a' + row);
  }

  // The row's codes in columns first..last as text.
  std::u16string RowCodes(int row, int first = 0, int last = 79) {
    std::u16string codes;
    for (int col = first; col <= last; ++col) codes += char16_t(At(col, row).ch.code);
    return codes;
  }

  // One letter per screen row: the code in column 0 (blanks show as ' ').
  std::u16string ColumnZero() {
    std::u16string codes;
    for (int row = 0; row < 24; ++row) codes += char16_t(At(0, row).ch.code);
    return codes;
  }

  RecordingOwner owner;

 private:
  std::unique_ptr<Terminal> term_ = std::make_unique<Terminal>(owner);
};

}  // namespace quill::test
