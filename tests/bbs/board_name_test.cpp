// The board in a PTT-family header and the way back to it.
#include "bbs/board_name.h"

#include <gtest/gtest.h>

#include "screen_replay.h"

namespace quill::testing {
namespace {

ScreenRows Header(const std::u16string& row0) { return WrittenScreen({row0}, 3, 0); }

TEST(BoardName, ReadFromARecordedBoardList) {
  ReplayedScreen replay;
  const ScreenRows menu = replay.Show({"login_1_user_id_prompt.bin", "login_2_password_prompt.bin",
                                       "login_3_press_any_key.bin", "login_4_main_menu.bin"});
  EXPECT_EQ(BoardInHeader(menu), std::nullopt);
  const ScreenRows board = replay.Show({"board_1_name_prompt.bin", "board_2_board.bin"});
  EXPECT_EQ(BoardInHeader(board), u"SYSOP");
}

TEST(BoardName, OnlyNamesSuchAHostAllows) {
  const struct {
    std::u16string header;
    std::optional<std::u16string> board;
  } cases[] = {
      {u"【板主:tester】   看板《Test_Bd-1.x》", u"Test_Bd-1.x"},
      {u"看板《ABCDEFGHIJKL》", u"ABCDEFGHIJKL"},
      {u"看板《ABCDEFGHIJKLM》", std::nullopt},  // longer than a board name
      {u"看板《》", std::nullopt},
      {u"看板《a\rb》", std::nullopt},  // would type Enter in the middle
      {u"看板《測試》", std::nullopt},
      {u"看板《SYSOP", std::nullopt},
      {u"作者 tester 看板 SYSOP", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(BoardInHeader(Header(c.header)), c.board);
}

TEST(BoardName, ResumeGoesBackToTheLastBoardShown) {
  ResumePoint resume;
  EXPECT_EQ(resume.KeysToReturn(), u"");
  resume.Observe(Header(u"【徵求中】   站長好!   看板《SYSOP》"));
  EXPECT_EQ(resume.KeysToReturn(), u"sSYSOP\r");
  // Reading an article of the board: its header names no board in 《》; still there.
  resume.Observe(Header(u" 作者  tester (測試)                                   看板  SYSOP"));
  EXPECT_EQ(resume.Board(), u"SYSOP");
  // Back at a menu: the reader left the board.
  resume.Observe(Header(u"【主功能表】                     批踢踢實業坊"));
  EXPECT_EQ(resume.KeysToReturn(), u"");
}

}  // namespace
}  // namespace quill::testing
