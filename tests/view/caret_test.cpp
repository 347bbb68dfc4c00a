// The caret: its two shapes, and when it shows (focus, connection, the host's cursor).
#include "view/term_palette.h"
#include "view_fixture.h"

namespace quill::test {
namespace {

// Pixel rows of a cell that the caret inverted (white on the black screen).
std::vector<int> CaretRows(const QImage& picture, const QRect& cell) {
  std::vector<int> rows;
  for (int y = cell.top(); y <= cell.bottom(); ++y) {
    bool white = true;
    for (int x = cell.left(); x <= cell.right(); ++x) white &= (picture.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    if (white) rows.push_back(y - cell.top());
  }
  return rows;
}

class CaretTest : public ConnectedViewTest {
 protected:
  std::vector<int> Shown() {
    view.UpdateCaret();  // the caret's own flashing starts over in its visible half
    return CaretRows(Picture(), CellRect(4, 2));
  }
};

TEST_F(CaretTest, ShapesCoverTheBottomRowsOrTheWholeCursorCell) {
  Feed("\x1b[3;5H");  // row 2, column 4
  struct ShapeCase {
    TCaretStyle style;
    uint8_t spacing;
  };
  for (const ShapeCase c : {ShapeCase{TCaretStyle::csLine, 0}, {TCaretStyle::csLine, 2}, {TCaretStyle::csBlock, 0},
                            {TCaretStyle::csBlock, 2}}) {
    SCOPED_TRACE(testing::Message() << int(c.style) << " spacing " << int(c.spacing));
    view.WriteCaretStyle(c.style);
    view.WriteRowSpacing(c.spacing);
    const int h = view.CellHeight();
    std::vector<int> expected;
    for (int y = c.style == TCaretStyle::csLine ? h - 2 : 0; y < h; ++y) expected.push_back(y);
    EXPECT_EQ(Shown(), expected);
  }
}

TEST_F(CaretTest, ShowsOnlyWithFocusWhileConnectedAndNotHiddenByTheHost) {
  Feed("\x1b[3;5H");
  EXPECT_EQ(Shown().size(), 2u);
  view.clearFocus();
  EXPECT_FALSE(view.CaretShown());
  EXPECT_TRUE(Shown().empty());
  view.setFocus();
  ASSERT_TRUE(WaitFor([this] { return view.hasFocus(); }));
  EXPECT_EQ(Shown().size(), 2u);
  Feed("\x1b[?25l");
  EXPECT_TRUE(Shown().empty());
  Feed("\x1b[?25h");
  EXPECT_EQ(Shown().size(), 2u);
  view.Disconnect();
  EXPECT_TRUE(Shown().empty());
  view.clearFocus();
  view.setFocus();
  ASSERT_TRUE(WaitFor([this] { return view.hasFocus(); }));
  EXPECT_FALSE(view.CaretShown());
}

// The host's hidden cursor belongs to its connection: output shown after the connection
// ended does not bring the caret back, and the next connection starts with it shown,
// whatever the focus does.
TEST_F(CaretTest, TheHostHidesTheCursorForItsOwnConnectionOnly) {
  Feed("\x1b[3;5H\x1b[?25l");
  EXPECT_TRUE(Shown().empty());
  view.Disconnect();
  Feed("\x1b[3;5H\x1b[?25h");
  EXPECT_TRUE(Shown().empty());
  Feed("\x1b[?25l");
  view.Connect(QStringLiteral("127.0.0.1"), host.Port());
  ASSERT_TRUE(host.Accept());
  ASSERT_TRUE(WaitFor([this] { return view.Connected(); }));
  Feed("\x1b[3;5H");
  EXPECT_EQ(Shown().size(), 2u);
  view.clearFocus();
  view.setFocus();
  ASSERT_TRUE(WaitFor([this] { return view.hasFocus(); }));
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(CaretTest, FollowsTheCursorNotTheScrollBackView) {
  Feed("\x1b[3;5H");
  Term().View().ShowColumn(3);
  view.update();
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(CaretTest, BlinkingTextHidesForOneSecondAndShowsForTheNext) {
  Put(0, 0, u'█', 0x0F, cfBlink);
  view.update();
  const int area = view.CellWidth() * view.CellHeight();
  const auto visible = [&] { return Count(Picture(), CellRect(0, 0), TermPalette[15]) > area / 2; };
  EXPECT_TRUE(visible());
  ASSERT_TRUE(WaitFor([this] { return view.Session().BlinkPhase() == 1; }, 3000));
  EXPECT_FALSE(visible());
  ASSERT_TRUE(WaitFor([this] { return view.Session().BlinkPhase() != 1; }, 3000));
  EXPECT_TRUE(visible());
  ASSERT_TRUE(WaitFor([this] { return view.Session().BlinkPhase() == 1; }, 3000));  // and again
}

}  // namespace
}  // namespace quill::test
