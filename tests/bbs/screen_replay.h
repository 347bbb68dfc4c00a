#pragma once
// Screens for the recognisers: bytes recorded from the PTT server in tests/bbs/data,
// replayed through the session core as a Big5 session; or rows written in a test.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "bbs/screen_rows.h"
#include "fake_host.h"

namespace quill::testing {

inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QM_BBS_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

// One session's screen; Show replays further recordings on top of what it shows.
class ReplayedScreen {
 public:
  ReplayedScreen() { f_.core->Term().LangType = TLangType::Big5; }
  ScreenRows Show(std::initializer_list<const char*> names) {
    return ReadScreen(Replay(names));
  }
  // The terminal itself, for what the text alone does not tell (colours, columns).
  const Terminal& Replay(std::initializer_list<const char*> names) {
    for (const char* name : names) f_.Receive(ReadFixture(name));
    return f_.core->Term();
  }

 private:
  CoreFixture f_;
};

// rows[i] on row i, the rest blank; the cursor at (row, index).
inline ScreenRows WrittenScreen(std::initializer_list<std::u16string> rows, int cursorRow, int cursorIndex) {
  ScreenRows screen;
  screen.rows.assign(24, std::u16string(80, u' '));
  int row = 0;
  for (const std::u16string& text : rows) screen.rows[size_t(row++)].replace(0, text.size(), text);
  screen.cursorRow = cursorRow;
  screen.cursorIndex = cursorIndex;
  return screen;
}

// One line at row r with the cursor right after it.
inline ScreenRows PromptScreen(const std::u16string& line, int row = 22) {
  ScreenRows screen = WrittenScreen({}, row, int(line.size()));
  screen.rows[size_t(row)].replace(0, line.size(), line);
  return screen;
}

}  // namespace quill::testing
