// The reader's lists on screens recorded from the PTT server (an article's push line, an
// article list's authors) and on push lines written here.
#include "bbs/reader_lists.h"

#include <gtest/gtest.h>

#include "screen_replay.h"

namespace quill {

void PrintTo(const ReaderMark& m, std::ostream* out) {
  *out << (m.kind == ReaderMarkKind::Dim ? "dim" : "highlight") << " row " << m.row << " cols " << m.firstCol << "-"
       << m.lastCol;
}

namespace testing {
namespace {

using Marks = std::vector<ReaderMark>;
constexpr auto kDim = ReaderMarkKind::Dim;
constexpr auto kLit = ReaderMarkKind::Highlight;

const Terminal& Recorded(ReplayedScreen& replay, int upTo) {
  static const char* const kNames[] = {"browse_1_any_key.bin",      "browse_2_main_menu.bin", "browse_3_class_list.bin",
                                       "browse_4_board_list.bin",   "browse_5_article_list.bin",
                                       "browse_6_article.bin",      "browse_7_article_page_2.bin"};
  const Terminal* term = nullptr;
  for (int i = 0; i < upTo; ++i) term = &replay.Replay({kNames[i]});
  return *term;
}

TEST(ReaderLists, MarksOnRecordedScreens) {
  struct Case {
    const char* what;
    int screen;  // recordings replayed: 5 the article list, 7 the article's page with a push line
    const char16_t* dim;
    const char16_t* highlight;
    Marks expected;
  };
  // "推 tester:ice one ... 12/16 01:32" on row 22; authors "tester" at columns 17-22, rows 3-5.
  const Case cases[] = {
      {"a dimmed id, any letter case", 7, u"someone, Tester", u"", {{22, 0, 77, kDim}}},
      {"a keyword", 7, u"", u"ICE", {{22, 0, 77, kLit}}},
      {"an id to highlight", 7, u"", u"nobody\ntester", {{22, 0, 77, kLit}}},
      {"an expression", 7, u"", u"/i.e\\s+o/", {{22, 0, 77, kLit}}},
      {"dimming wins", 7, u"tester", u"tester", {{22, 0, 77, kDim}}},
      {"nothing matches", 7, u"test", u"/^x/\nnice", {}},
      {"authors highlighted", 5, u"", u"/^t.st/",
       {{3, 17, 22, kLit}, {4, 17, 22, kLit}, {5, 17, 22, kLit}}},
      {"authors dimmed: their rows", 5, u"TESTER", u"", {{3, 0, 43, kDim}, {4, 0, 43, kDim}, {5, 0, 43, kDim}}},
      {"a board list has no authors", 4, u"ALLPOST", u"Note", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplayedScreen replay;
    EXPECT_EQ(FindReaderMarks(Recorded(replay, c.screen), ReaderLists::Parse(c.dim, c.highlight)), c.expected);
  }
}

TEST(ReaderLists, PushLinesWrittenHereAndInTheScrollBack) {
  CoreFixture f;
  f.core->Term().LangType = TLangType::UTF8;
  f.Receive(
      "\x1b[2J\x1b[1;1H→ abc         : padded id\x1b[2;1H噓 abc:boo\x1b[3;1H推薦 abc: not a push"
      "\x1b[4;1H推 abc not a push either\x1b[5;1H  推 abc: indented\x1b[6;1H推 :no id");
  const ReaderLists lists = ReaderLists::Parse(u"abc", u"");
  EXPECT_EQ(FindReaderMarks(f.core->Term(), lists), (Marks{{0, 0, 24, kDim}, {1, 0, 9, kDim}}));
  f.Receive("\x1b[24;1H" + std::string(30, '\n'));
  EXPECT_TRUE(FindReaderMarks(f.core->Term(), lists).empty());
  f.core->Term().View().ScrollBy(30);
  EXPECT_EQ(FindReaderMarks(f.core->Term(), lists), (Marks{{0, 0, 24, kDim}, {1, 0, 9, kDim}}));
}

TEST(ReaderLists, ABadExpressionIsRefusedByName) {
  try {
    ReaderLists::Parse(u"", u"fine\n/(unclosed/");
    FAIL() << "accepted";
  } catch (const ReaderListError& error) {
    EXPECT_NE(std::string(error.what()).find("'/(unclosed/' is not a regular expression"), std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(ReaderLists::Parse(u" \n , ", u"\n  \n").Empty());
}

}  // namespace
}  // namespace testing
}  // namespace quill
