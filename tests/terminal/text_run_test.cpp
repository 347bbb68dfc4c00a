// PutTextRun against PutText: a run must leave exactly the screen, log and damage that
// writing its characters one at a time leaves, in every character set and whatever
// the bytes, pen marks, cursor and wrap mode.
#include <random>
#include <vector>

#include "terminal_fixture.h"

namespace quill::test {
namespace {

struct Session {
  RecordingOwner owner;
  std::unique_ptr<Terminal> term = std::make_unique<Terminal>(owner);
};

// Feeds bytes as the Telnet loop does, skipping control bytes and IAC (which it would
// execute itself) and holding an incomplete character back; returns the bytes used.
int Feed(Terminal& term, const std::string& text, bool run) {
  const std::vector<uint8_t> bytes(text.begin(), text.end());  // nothing readable beyond them
  const uint8_t* data = bytes.data();
  const int count = int(bytes.size());
  int pos = 0;
  while (pos < count) {
    if (data[pos] < 32 || data[pos] == 255) {
      ++pos;
      continue;
    }
    const int r = run ? term.PutTextRun(data + pos, count - pos) : term.PutText(data + pos, count - pos);
    if (r < 0) break;
    EXPECT_GT(r, 0);
    pos += r;
  }
  return pos;
}

std::string RandomBytes(std::mt19937& random) {
  static const std::string pieces[] = {"a", "Z ", "\xA4\xA4", "\xB0\xEA", "\x82\xA0", "\xB0\xA1", "\xE4\xB8\xAD",
                                       "\xE3\x80\x8A", "\xC3\xA9", "\xF0\x9F\x98\x80", "\x80", "\xFF", "\r", "\x1B",
                                       "\xC6\xE7", "\x81\x40"};
  std::string bytes;
  const int length = int(random() % 120);
  for (int i = 0; i < length; ++i) {
    if (random() % 3 == 0)
      bytes += char(random() % 256);
    else
      bytes += pieces[random() % std::size(pieces)];
  }
  return bytes;
}

// Cursor, every cell of the ring, the log and the damage alike.
void ExpectSameResult(Session& single, Session& run, int round) {
  ASSERT_EQ(single.term->FCursorCol, run.term->FCursorCol) << round;
  ASSERT_EQ(single.term->FCursorRow, run.term->FCursorRow) << round;
  ASSERT_EQ(single.term->FOrigin, run.term->FOrigin) << round;
  const Terminal& singleTerm = *single.term;
  const Terminal& runTerm = *run.term;
  for (int line = 0; line < Terminal::RingSize; ++line)
    for (int col = 0; col < Terminal::LineCells; ++col)
      ASSERT_EQ(singleTerm.Cell(line, col), runTerm.Cell(line, col)) << round << ": " << line << "," << col;
  ASSERT_EQ(single.owner.loggedChars, run.owner.loggedChars) << round;
  const TerminalDamage singleDamage = single.term->TakeDamage();
  const TerminalDamage runDamage = run.term->TakeDamage();
  ASSERT_EQ(singleDamage.rows, runDamage.rows) << round;
  ASSERT_EQ(singleDamage.all, runDamage.all) << round;
  ASSERT_EQ(singleDamage.caretMoved, runDamage.caretMoved) << round;
}

TEST(PutTextRunTest, LeavesWhatOneCharacterAtATimeLeaves) {
  std::mt19937 random(7);
  static const TLangType langs[] = {TLangType::Big5, TLangType::GB, TLangType::UTF8, TLangType::Big5UAO};
  static const uint16_t marks[] = {0, 0, 0, cfJapanese, cfKorean};
  for (int round = 0; round < 300; ++round) {
    Session single, run;
    const TLangType lang = langs[round % std::size(langs)];
    const bool autoWrap = random() % 4 != 0;
    const bool chineseTrans = random() % 6 == 0;
    const bool logging = random() % 2 == 0;
    for (Session* s : {&single, &run}) {
      s->term->LangType = lang;
      s->term->AutoWrap = autoWrap;
      s->term->ChineseTrans = chineseTrans;
      s->owner.logging = logging;
      s->owner.logType = ltLogText;
    }
    for (int step = 0; step < 20; ++step) {
      const int col = int(random() % 330);
      const int row = int(random() % 24);
      const CellAttribute pen{uint16_t(marks[random() % 5] | (random() % 2 ? cfBold : 0)), uint8_t(random())};
      const std::string bytes = RandomBytes(random);
      for (Session* s : {&single, &run}) {
        if (step % 4 == 0) {
          s->term->FCursorCol = col;
          s->term->FCursorRow = row;
        }
        s->term->FPen = pen;
      }
      ASSERT_EQ(Feed(*single.term, bytes, false), Feed(*run.term, bytes, true));
    }
    ExpectSameResult(single, run, round);
  }
}

// Long runs of CJK characters: from every column near the row's end, with and without
// wrap, cut off after every byte, and followed by what ends such a run.
TEST(PutTextRunTest, CjkRunsLeaveWhatOneCharacterAtATimeLeaves) {
  std::string han;
  for (int i = 0; i < 24; ++i) han += i % 2 ? "\xE4\xB8\xAD" : "\xE9\xBE\x8D";
  static const std::string tails[] = {"", "a", "\xE3\x80\x8A" "a", "\xEA\x94\x80" "a", "\xE4\x41\x80" "a", "\xE4\xB8", "\x1B"};
  int round = 0;
  for (const bool autoWrap : {true, false}) {
    for (const int col : {0, 1, 40, 75, 76, 77, 78, 79, 80, 314, 317, 318, 319}) {
      for (const std::string& tail : tails) {
        for (size_t cut = 1; cut <= 12; ++cut) {
          const std::string bytes = han.substr(0, han.size() - cut) + tail;
          Session single, run;
          for (Session* s : {&single, &run}) {
            s->term->LangType = TLangType::UTF8;
            s->term->AutoWrap = autoWrap;
            s->term->FPen = {cfBold, 0x34};
            s->term->FCursorCol = col;
            s->term->FCursorRow = 23;
          }
          ASSERT_EQ(Feed(*single.term, bytes, false), Feed(*run.term, bytes, true)) << round;
          ExpectSameResult(single, run, round++);
        }
      }
    }
  }
}

TEST(PutTextRunTest, StopsAtControlsAndIncompleteCharacters) {
  Session s;
  s.term->LangType = TLangType::UTF8;
  const auto run = [&](const std::string& bytes) {
    return s.term->PutTextRun(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
  };
  EXPECT_EQ(run("ab\rcd"), 2);
  EXPECT_EQ(run("ab\xFF" "cd"), 2);
  EXPECT_EQ(run("ab\x1B[m"), 2);
  EXPECT_EQ(run("ab\xE4\xB8"), 2);
  EXPECT_EQ(run("\xE4\xB8"), -1);
  EXPECT_EQ(run("\xE4\x0A\x41"), 3) << "bytes inside a sequence belong to it";
  EXPECT_EQ(s.term->FCursorCol, 9);
  EXPECT_EQ(s.term->TakeDamage().rows, 1u << 0);
}

}  // namespace
}  // namespace quill::test
