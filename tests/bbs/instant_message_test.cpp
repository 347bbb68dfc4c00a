// Instant messages found on screens recorded from the PTT server (Big5) and on written
// rows (UTF-8 host output) for what it did not send.
#include "bbs/instant_message.h"

#include <gtest/gtest.h>

#include "screen_replay.h"
#include "terminal/terminal.h"

namespace quill {

void PrintTo(const InstantMessage& m, std::ostream* out) {
  for (const std::u16string* part : {&m.sender, &m.text}) {
    for (char16_t c : *part) *out << (c < 0x80 ? char(c) : '?');
    *out << (part == &m.sender ? ": " : "");
  }
}

namespace testing {
namespace {

struct Found {
  int row;
  InstantMessage message;
  bool operator==(const Found&) const = default;
};

std::vector<Found> MessagesOn(const Terminal& term) {
  std::vector<Found> found;
  for (int row = 0; row < term.FRows; ++row)
    if (auto message = InstantMessageAt(term, row)) found.push_back({row, *message});
  return found;
}

void PrintTo(const Found& f, std::ostream* out) {
  *out << "row " << f.row << " ";
  PrintTo(f.message, out);
}

TEST(InstantMessage, RecordedScreens) {
  CoreFixture f;
  f.core->Term().LangType = TLangType::Big5;
  f.Receive(ReadFixture("message_1_main_menu.bin"));
  EXPECT_EQ(MessagesOn(f.core->Term()), std::vector<Found>{});
  f.Receive(ReadFixture("message_2_instant.bin"));
  EXPECT_EQ(MessagesOn(f.core->Term()), (std::vector<Found>{{23, {u"SYSOP", u"hello from sysop \u4f60\u597d"}}}));
}

TEST(InstantMessage, WrittenRows) {
  struct Case {
    const char* what;
    std::string output;  // written at row 5
    std::optional<InstantMessage> message;
  };
  const std::string star = "\xe2\x98\x85";
  const std::string id = "\x1b[1;33;46m" + star;
  const std::string text = "\x1b[37;45m";
  const Case cases[] = {
      {"a message", id + "abc" + text + " hi there \x1b[m", InstantMessage{u"abc", u"hi there"}},
      {"an empty message", id + "abc" + text + "  \x1b[m", InstantMessage{u"abc", u""}},
      {"the angel's colours", "\x1b[1;37;46m" + star + "Angel" + text + " psst \x1b[m", InstantMessage{u"Angel", u"psst"}},
      {"no colours: an article quoting one", star + "abc hi there", std::nullopt},
      {"the id not on cyan", "\x1b[1;33;44m" + star + "abc" + text + " hi \x1b[m", std::nullopt},
      {"no message part", id + "abc\x1b[m hi", std::nullopt},
      {"no id", id + text + " hi \x1b[m", std::nullopt},
      {"a space in the id", id + "a c" + text + " hi \x1b[m", std::nullopt},
      {"reverse video", "\x1b[7m" + id + "abc" + text + " hi \x1b[m", std::nullopt},
      {"the star not first", " " + id + "abc" + text + " hi \x1b[m", std::nullopt},
      {"the id to the last column", id + std::string(78, 'x'), std::nullopt},
  };
  for (const Case& c : cases) {
    CoreFixture f;
    f.core->Term().LangType = TLangType::UTF8;
    f.Receive("\x1b[6;1H" + c.output);
    EXPECT_EQ(InstantMessageAt(f.core->Term(), 5), c.message) << c.what;
    EXPECT_EQ(InstantMessageAt(f.core->Term(), 4), std::nullopt) << c.what;
  }
}

}  // namespace
}  // namespace testing
}  // namespace quill
