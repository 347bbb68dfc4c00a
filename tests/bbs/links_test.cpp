// Links found on screens the real terminal draws from host output (UTF-8 sessions, so
// the text can be written here as it shows).
#include "bbs/links.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"

namespace quill {

void PrintTo(const ScreenLink& link, std::ostream* out) {
  *out << std::string(link.url.begin(), link.url.end());
  for (const LinkPiece& p : link.pieces) *out << " (" << p.row << "," << p.firstCol << "-" << p.lastCol << ")";
}

namespace testing {
namespace {

// Host output that writes `text` at (row, col), both from 0.
std::string At(int row, int col, const std::string& text) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H" + text;
}

std::vector<ScreenLink> LinksAfter(const std::string& output) {
  CoreFixture f;
  f.core->Term().LangType = TLangType::UTF8;
  f.Receive(output);
  return FindLinks(f.core->Term());
}

struct Case {
  const char* what;
  std::string output;
  std::vector<ScreenLink> links;
};

std::vector<Case> Screens() {
  const std::string longUrl = "http://example.org/" + std::string(30, 'a');  // 49 columns
  return {
      {"between spaces", At(2, 0, "see http://a.b/c?d=1 now"), {{u"http://a.b/c?d=1", {{2, 4, 19}}}}},
      {"every kind, any case",
       At(0, 0, "HTTPS://a.b ftp://f.g telnet://t.h ssh://u@s.h mailto:x@y.z www.w.x"),
       {{u"HTTPS://a.b", {{0, 0, 10}}},
        {u"ftp://f.g", {{0, 12, 20}}},
        {u"telnet://t.h", {{0, 22, 33}}},
        {u"ssh://u@s.h", {{0, 35, 45}}},
        {u"mailto:x@y.z", {{0, 47, 58}}},
        {u"www.w.x", {{0, 60, 66}}}}},
      {"a final full stop or comma left out", At(0, 0, "http://a.b/c. http://d.e,"),
       {{u"http://a.b/c", {{0, 0, 11}}}, {u"http://d.e", {{0, 14, 23}}}}},
      {"quotes and angle brackets end it", At(0, 0, "<http://a.b>\"http://c.d\"'www.e.f'"),
       {{u"http://a.b", {{0, 1, 10}}}, {u"http://c.d", {{0, 13, 22}}}, {u"www.e.f", {{0, 25, 31}}}}},
      {"matched parentheses kept, an unmatched one ends it", At(0, 0, "(http://w.org/A_(b)) (www.x.y)"),
       {{u"http://w.org/A_(b)", {{0, 1, 18}}}, {u"www.x.y", {{0, 22, 28}}}}},
      {"double-width neighbours", At(1, 0, "網址http://a.b/c中文www.d.e。"),
       {{u"http://a.b/c", {{1, 4, 15}}}, {u"www.d.e", {{1, 20, 26}}}}},
      {"reaching the last column goes on at the next row", At(3, 70, longUrl + " after"),
       {{u"http://example.org/" + std::u16string(30, u'a'), {{3, 70, 79}, {4, 0, 38}}}}},
      {"the wrap mark in the last column", At(5, 59, "http://example.org/x\\") + At(6, 0, "yz next"),
       {{u"http://example.org/xyz", {{5, 59, 78}, {6, 0, 1}}}}},
      {"the wrap mark in the next-to-last column", At(5, 58, "http://example.org/x\\") + At(6, 0, "yz"),
       {{u"http://example.org/xyz", {{5, 58, 77}, {6, 0, 1}}}}},
      {"a link ending in the last column stops at a blank", At(7, 69, "http://a.b/") + At(8, 1, "word"),
       {{u"http://a.b/", {{7, 69, 79}}}}},
      {"no link", At(0, 0, "http:// xhttp://a.b awww.c.d mailto: ::::// (www.)"), {}},
  };
}

TEST(Links, FoundWithTheCellsTheyCover) {
  for (const Case& c : Screens()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LinksAfter(c.output), c.links);
  }
}

// One lookup asked about every cell as the screens follow each other on one terminal.
TEST(Links, LookupAtACellAgreesWithTheWholeScreen) {
  CoreFixture f;
  Terminal& term = f.core->Term();
  term.LangType = TLangType::UTF8;
  LinkLookup lookup;
  for (const Case& c : Screens()) {
    SCOPED_TRACE(c.what);
    f.Receive(c.output);
    const std::vector<ScreenLink> all = FindLinks(term);
    for (int row = 0; row < term.FRows; ++row)
      for (int col = 0; col < term.FCols; ++col) {
        std::optional<ScreenLink> expected;
        for (const ScreenLink& link : all)
          if (link.Covers(row, col)) expected = link;
        ASSERT_EQ(lookup.At(term, row, col), expected) << row << "," << col;
      }
  }
}

TEST(Links, FoundInTheScrollBack) {
  CoreFixture f;
  f.Receive(At(0, 2, "http://old.org") + At(23, 0, "") + std::string(30, '\n'));
  Terminal& term = f.core->Term();
  EXPECT_TRUE(FindLinks(term).empty());
  term.View().ScrollBy(30);
  EXPECT_EQ(FindLinks(term), (std::vector<ScreenLink>{{u"http://old.org", {{0, 2, 15}}}}));
}

TEST(Links, HostileRows) {
  std::string colons, oneLong = At(0, 0, "http://");
  for (int row = 0; row < 24; ++row) colons += At(row, 0, std::string(80, ':'));
  EXPECT_TRUE(LinksAfter(colons).empty());

  // Every row full: one link across all of them.
  for (int row = 0; row < 24; ++row) oneLong += At(row, row == 0 ? 7 : 0, std::string(row == 0 ? 73 : 80, 'x'));
  const std::vector<ScreenLink> links = LinksAfter(oneLong);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].url.size(), 24u * 80u);
  EXPECT_EQ(links[0].pieces.size(), 24u);
  EXPECT_TRUE(links[0].Covers(23, 79));
  EXPECT_FALSE(links[0].Covers(24, 0));
}

TEST(Links, TargetOpensWwwAsHttp) {
  EXPECT_EQ(LinkTarget(u"www.a.b"), u"http://www.a.b");
  EXPECT_EQ(LinkTarget(u"WWW.a.b"), u"http://WWW.a.b");
  EXPECT_EQ(LinkTarget(u"ssh://a.b"), u"ssh://a.b");
}

}  // namespace
}  // namespace testing
}  // namespace quill
