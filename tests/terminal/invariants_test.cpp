// Random sequences of text, escapes and screen operations with random parameters in all
// three character sets: the model must stay valid after every step. Under the
// sanitizer build this also proves that no step reads or writes outside the ring.
#include <algorithm>
#include <random>
#include <string>

#include "terminal_fixture.h"

namespace quill::test {
namespace {

class InvariantTest : public TerminalTest {
 protected:
  void ExpectValid(const std::string& step) {
    const Terminal& t = term();
    ASSERT_GE(t.FCursorRow, 0) << step;
    ASSERT_LT(t.FCursorRow, 24) << step;
    ASSERT_GE(t.FCursorCol, 0) << step;
    ASSERT_GE(t.FTopMargin, 1) << step;
    ASSERT_LE(t.FTopMargin, t.FBottomMargin) << step;
    ASSERT_LE(t.FBottomMargin, 24) << step;
    ASSERT_GE(t.FOrigin, 0) << step;
    ASSERT_LE(t.FOrigin, 96) << step;
    ASSERT_GE(t.View().Origin(), 0) << step;
    ASSERT_LE(t.View().Origin(), 96) << step;
    ASSERT_EQ(t.FPen.flags & 0xFE00, 0) << step;
  }

  // A number the way a host might send it: small, around the screen size, or huge.
  std::string Number() {
    switch (random_() % 4) {
      case 0:
        return std::to_string(random_() % 10);
      case 1:
        return std::to_string(random_() % 400);
      case 2:
        return std::to_string(random_());
      default:
        return std::string(1 + random_() % 25, char('0' + random_() % 10));  // wraps
    }
  }

  std::string CsiSequence() {
    static const std::string finals = "@ABCDEFGHIJKLMPSTXZabcefhlmnrsu";
    static const std::string prefixes[] = {"", "", "", "=", "?"};
    std::string seq = "[" + prefixes[random_() % 5];
    const int params = int(random_() % 4);
    for (int i = 0; i < params; ++i) {
      if (i) seq += ';';
      seq += Number();
    }
    return seq + finals[random_() % finals.size()];
  }

  std::string Text() {
    std::string bytes;
    const int length = 1 + int(random_() % 12);
    for (int i = 0; i < length; ++i) bytes += char(random_() % 3 ? 32 + random_() % 224 : 0x80 + random_() % 0x7F);
    return bytes;
  }

  std::mt19937 random_{20261215};
};

TEST_F(InvariantTest, RandomOperationsKeepTheModelValid) {
  static const TLangType langs[] = {TLangType::Big5, TLangType::GB, TLangType::UTF8, TLangType::Big5UAO};
  static const char escFinals[] = "78=>EHMc";
  owner.logging = true;
  for (int step = 0; step < 200000; ++step) {
    std::string what;
    switch (random_() % 12) {
      case 0:
      case 1:
      case 2:
      case 3:
        what = Text();
        if (random_() % 2) {
          Put(what);
        } else {
          const auto* bytes = reinterpret_cast<const uint8_t*>(what.data());
          for (int pos = 0, r = 0; pos < int(what.size()) && r >= 0; pos += std::max(r, 1))
            r = term().PutTextRun(bytes + pos, int(what.size()) - pos);
        }
        break;
      case 4:
      case 5:
      case 6:
        what = CsiSequence();
        Esc(what);
        break;
      case 7:
        what = std::string(1, escFinals[random_() % 8]);
        Esc(what);
        break;
      case 8:
        what = "line feed";
        term().CursorDown();
        break;
      case 9:
        what = "tabs";  // as the Telnet layer moves the cursor for HT, CR and BS
        term().FCursorCol += int(random_() % 40);
        if (random_() % 4 == 0) term().FCursorCol = 0;
        break;
      case 10:
        what = "language";
        term().LangType = langs[random_() % std::size(langs)];
        term().ChineseTrans = random_() % 8 == 0;
        break;
      default:
        what = "scroll-back";
        term().View().ScrollBy(int(random_() % 200) - 100);
        break;
    }
    ExpectValid(what);
    if (owner.log.size() > 100000) owner.log.clear();
  }
  for (int line = 0; line < Terminal::RingSize; ++line)
    for (int col = 0; col < Terminal::LineCells; ++col) {
      const int kind = term().Cell(line, col).ch.kind;
      ASSERT_TRUE(kind >= ckLeadPending && kind <= ckWideLeft) << line << "," << col;
    }
}

}  // namespace
}  // namespace quill::test
