// Screen kinds told apart on screens recorded from the PTT server (tests/bbs/data, the
// browse_* recordings follow one another: login, main menu, class list, board list, the
// WhoAmI board, an article and its next page) and on screens written here for what the
// server did not show.
#include "bbs/screen_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_replay.h"

namespace quill {

void PrintTo(const BrowseScreen& s, std::ostream* out) {
  *out << "kind " << int(s.kind) << " cursor " << s.cursorRow << " items";
  for (int r : s.itemRows) *out << ' ' << r;
}

namespace testing {
namespace {

std::vector<int> Rows(int first, int last) {
  std::vector<int> rows;
  for (int r = first; r <= last; ++r) rows.push_back(r);
  return rows;
}

TEST(ScreenKind, RecordedScreens) {
  struct Case {
    std::vector<const char*> fixtures;  // replayed in order on one screen
    BrowseScreen expected;
  };
  const Case cases[] = {
      {{"login_1_user_id_prompt.bin"}, {}},
      {{"browse_1_any_key.bin"}, {ScreenKind::AnyKey, -1, {}}},
      {{"browse_1_any_key.bin", "browse_2_main_menu.bin"}, {ScreenKind::Menu, 14, Rows(12, 21)}},
      // This server's class list: one class under a picture, no header row.
      {{"browse_1_any_key.bin", "browse_2_main_menu.bin", "browse_3_class_list.bin"},
       {ScreenKind::BoardList, 7, {7}}},
      {{"browse_1_any_key.bin", "browse_2_main_menu.bin", "browse_3_class_list.bin", "browse_4_board_list.bin"},
       {ScreenKind::BoardList, 3, Rows(3, 7)}},
      {{"browse_1_any_key.bin", "browse_2_main_menu.bin", "browse_3_class_list.bin", "browse_4_board_list.bin",
        "browse_5_article_list.bin"},
       {ScreenKind::ArticleList, 5, Rows(3, 5)}},
      {{"browse_1_any_key.bin", "browse_2_main_menu.bin", "browse_3_class_list.bin", "browse_4_board_list.bin",
        "browse_5_article_list.bin", "browse_6_article.bin"},
       {ScreenKind::Article, -1, {}}},
      {{"browse_1_any_key.bin", "browse_2_main_menu.bin", "browse_3_class_list.bin", "browse_4_board_list.bin",
        "browse_5_article_list.bin", "browse_6_article.bin", "browse_7_article_page_2.bin"},
       {ScreenKind::Article, -1, {}}},
      {{"login_1_user_id_prompt.bin", "login_2_password_prompt.bin", "login_3_press_any_key.bin",
        "login_4_main_menu.bin", "board_1_name_prompt.bin", "board_2_board.bin"},
       {ScreenKind::ArticleList, 3, {3}}},  // an empty board: its "no articles" line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixtures.back());
    ReplayedScreen replay;
    const Terminal* term = nullptr;
    for (const char* name : c.fixtures) term = &replay.Replay({name});
    EXPECT_EQ(RecogniseScreen(*term), c.expected);
  }
}

// Host output: text at (row, col), both from 0, in the pen given (SGR parameters).
std::string At(int row, int col, const std::string& sgr, const std::string& text) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H\x1b[" + sgr + "m" + text + "\x1b[m";
}

const std::string kTitle = At(0, 0, "1;37;46", "【看板列表】          批踢踢");
const std::string kHeader = At(2, 0, "7", "   編號    日 期 作  者       文  章  標  題" + std::string(40, ' '));

std::string ListRow(int row, int number, bool marked) {
  return At(row, 0, "0", std::string(marked ? ">" : " ") + "  " + std::to_string(number) + "   12/16 someone  □ title");
}

BrowseScreen Written(const std::string& output) {
  CoreFixture f;
  f.core->Term().LangType = TLangType::UTF8;
  f.Receive("\x1b[2J" + output);
  return RecogniseScreen(f.core->Term());
}

TEST(ScreenKind, WrittenScreens) {
  std::string fullList = kTitle + kHeader;
  for (int r = 3; r <= 22; ++r) fullList += ListRow(r, 100 + r, r == 22);
  std::string barList = kTitle + kHeader;
  for (int r = 3; r <= 6; ++r) barList += At(r, 0, r == 5 ? "7" : "0", "    " + std::to_string(r) + "   12/16 x  title");
  const std::string menuItems = At(12, 20, "0", "> (A)nnounce") + At(13, 22, "0", "(B)oards");
  const std::string pmoreStatus = "  瀏覽 第 2/3 頁 ( 66%)  目前顯示: 第 23~44 行  (y)回應(X%)推文(h)說明";
  struct Case {
    const char* what;
    std::string output;
    BrowseScreen expected;
  };
  const Case cases[] = {
      {"a list with its selection on the last item row, the host's cursor on the status row",
       fullList + "\x1b[24;1H", {ScreenKind::ArticleList, 22, Rows(3, 22)}},
      {"a reverse bar instead of the mark", barList, {ScreenKind::ArticleList, 5, Rows(3, 6)}},
      {"a menu", kTitle + menuItems, {ScreenKind::Menu, 12, {12, 13}}},
      {"a menu title over an article is the article's text",
       kTitle + menuItems + At(23, 0, "0;34;47", pmoreStatus), {ScreenKind::Article, -1, {}}},
      {"a 【 in plain colours is no title", At(0, 0, "0", "【公告】") + menuItems, {}},
      {"two marks tell no selection", kTitle + menuItems + At(13, 20, "0", ">"), {}},
      {"the reader's status in another colour", At(23, 0, "1;33;41", pmoreStatus), {ScreenKind::Article, -1, {}}},
      {"the reader's status of an article of unknown length",
       At(23, 0, "7", "  瀏覽 第 4 頁 ( 90%)  目前顯示: 第 67~88 行"), {ScreenKind::Article, -1, {}}},
      {"no line numbers: no reader", At(23, 0, "7", "  瀏覽 第 2/3 頁 ( 66%)  目前顯示: 第 x~y 行"), {}},
      {"press any key below a list", fullList + At(23, 0, "0", "  請按任意鍵繼續"), {ScreenKind::AnyKey, -1, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Written(c.output), c.expected);
  }
}

}  // namespace
}  // namespace testing
}  // namespace quill
