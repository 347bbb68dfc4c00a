// The reader's lists change how a recorded push line is painted, and nothing else: the
// screen model and the copied text keep the host's.
#include <fstream>
#include <iterator>

#include "view/selection.h"
#include "view/term_palette.h"
#include "view_fixture.h"

namespace quill::test {
namespace {

class ReaderPaintTest : public ViewTest {
 protected:
  void SetUp() override {
    for (const char* name : {"browse_1_any_key.bin", "browse_2_main_menu.bin", "browse_3_class_list.bin",
                             "browse_4_board_list.bin", "browse_5_article_list.bin", "browse_6_article.bin",
                             "browse_7_article_page_2.bin"}) {
      std::ifstream in(std::string(QM_BBS_DATA) + "/" + name, std::ios::binary);
      ASSERT_TRUE(in) << name;
      Feed(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    view.show();
  }
  QString Copied() {
    view.SelectAll();
    const QString text = SelectionText(Term(), Term().View().Sel());
    Term().View().ClearSelection();
    return text;
  }
  ScreenCell PushCell() { return Term().Cell(Term().RingIndex(22), 3); }  // the id's first letter
};

TEST_F(ReaderPaintTest, PushLinePaintedDimOrHighlightedOnly) {
  const QRect pushRow = CellRect(0, 22, 80), otherRow = CellRect(0, 21, 80);
  const QImage before = Picture();
  const QString text = Copied();
  const ScreenCell cell = PushCell();
  struct Case {
    const char16_t* dim;
    const char16_t* highlight;
    QRgb shown;  // a colour the push line gets: on at least a cell's worth of pixels more
  };
  const int cellArea = view.CellWidth() * view.CellHeight();
  const Case cases[] = {{u"tester", u"", TermPalette[8]}, {u"", u"ice", TermPalette[11]}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    view.SetReaderLists(std::make_shared<ReaderLists>(ReaderLists::Parse(c.dim, c.highlight)));
    const QImage marked = Picture();
    EXPECT_GT(Count(marked, pushRow, c.shown), Count(before, pushRow, c.shown) + cellArea / 4);
    EXPECT_EQ(marked.copy(otherRow), before.copy(otherRow));
    EXPECT_EQ(PushCell(), cell);
    EXPECT_EQ(Copied(), text);
  }
  view.SetReaderLists(nullptr);
  EXPECT_EQ(Picture(), before);
}

}  // namespace
}  // namespace quill::test
