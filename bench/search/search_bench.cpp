// A find over all the window can show: 73 lines of scroll-back and the 24-line screen,
// every row full of mixed CJK and Latin text, as each keystroke in the find bar asks for.
// The answer has to come well within one 16 ms frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "terminal/screen_search.h"
#include "terminal/terminal.h"

namespace {

class QuietOwner final : public quill::TerminalOwner {
 public:
  void SetCursorHidden(bool) override {}
  void SendReply(const uint8_t*, int) override {}
  bool IsLogging() const override { return false; }
  quill::TLogType LogType() const override { return 0; }
  void LogText(std::u16string_view) override {}
  void LogChar(char16_t) override {}
};

// A ring that has wrapped, each of its 97 lines 80 cells of board text.
std::unique_ptr<quill::Terminal> FullRing(QuietOwner& owner) {
  auto term = std::make_unique<quill::Terminal>(owner);
  term->LangType = quill::TLangType::UTF8;
  const std::string line = "推 guest: 請問 SSH 登入之後畫面出現亂碼 Telnet 中文顯示問題 abc 推文回覆 xyz12w";  // 80 cells with the digit
  for (int n = 0; n < 200; ++n) {
    if (n > 0) {
      term->FCursorCol = 0;
      term->CursorDown();
    }
    const std::string text = line + std::to_string(n % 10);
    term->PutTextRun(reinterpret_cast<const uint8_t*>(text.data()), int(text.size()));
  }
  return term;
}

void Find(benchmark::State& state, std::u16string needle) {
  QuietOwner owner;
  const auto term = FullRing(owner);
  size_t found = 0;
  for (auto _ : state) {
    const auto matches = quill::FindText(*term, needle);
    found = matches.size();
    benchmark::DoNotOptimize(matches.data());
  }
  state.counters["matches"] = double(found);
}

}  // namespace

// On every line, CJK (double-width characters) and Latin in another case, and nowhere.
BENCHMARK_CAPTURE(Find, cjk_every_line, std::u16string(u"中文顯示"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Find, latin_any_case, std::u16string(u"TELNET"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Find, not_found, std::u16string(u"找不到"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Find, one_letter, std::u16string(u"e"))->Unit(benchmark::kMicrosecond);
