// Per-character decoding of Big5 host text, as the terminal does it: the table fast
// path against CodePageToWide on the one- or two-byte string of each character.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "charset/charset.h"

namespace {

constexpr uint32_t kBig5 = 950;

// A bulletin-board screenful: mostly double-byte text with ASCII, digits and spaces.
std::string Big5Text() {
  const std::u16string text =
      u"【公告】本站將於今晚十點進行系統維護，預計停機 30 分鐘。請各位使用者提前儲存文章。\r\n"
      u"作者: guest (訪客)  看板: Linux  標題: Re: 關於 telnet 連線中文顯示的問題\r\n"
      u"時間: 2026/12/15 21:04:57  推 abc123: 試試看把編碼改成 Big5 再重新連線一次\r\n"
      u"→ 請問 SSH 登入之後畫面出現亂碼，是終端機設定錯誤還是字型不支援？謝謝回覆！\r\n";
  const std::string bytes = quill::WideToCodePage(text.data(), static_cast<int>(text.size()), kBig5);
  if (bytes.find('?') != std::string::npos) throw std::logic_error("sample text is not all Big5");
  return bytes;
}

const std::string& Sample() {
  static const std::string sample = Big5Text();
  return sample;
}

// Walks the text one character at a time: a byte below 0x80 alone, otherwise a pair.
template <typename Decode>
void DecodeEachCharacter(benchmark::State& state, Decode decode) {
  const std::string& text = Sample();
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int64_t characters = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < text.size();) {
      const size_t length = (bytes[i] >= 0x80 && i + 1 < text.size()) ? 2 : 1;
      benchmark::DoNotOptimize(decode(bytes + i, length));
      i += length;
      ++characters;
    }
  }
  state.SetItemsProcessed(characters);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_DecodeFastPath(benchmark::State& state) {
  DecodeEachCharacter(state, [](const uint8_t* bytes, size_t length) {
    return length == 1 ? quill::DecodeSingleByte(kBig5, bytes[0]) : quill::DecodeDoubleByte(kBig5, bytes[0], bytes[1]);
  });
}
BENCHMARK(BM_DecodeFastPath);

void BM_DecodeStringRoutine(benchmark::State& state) {
  DecodeEachCharacter(state, [](const uint8_t* bytes, size_t length) {
    const std::u16string wide = quill::CodePageToWide(std::string_view(reinterpret_cast<const char*>(bytes), length), kBig5);
    return wide.empty() ? u'\0' : wide[0];
  });
}
BENCHMARK(BM_DecodeStringRoutine);

}  // namespace
