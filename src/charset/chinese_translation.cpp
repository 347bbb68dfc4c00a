// Big5 <-> GB translation. The script mapping always runs on text in code page 936,
// which holds both simplified and traditional characters, whereas Big5 lacks most
// simplified ones: GB to Big5 maps first and recodes after, Big5 to GB the reverse.
#include "charset/charset.h"
#include "charset/script_map.h"

namespace quill {
namespace {

constexpr uint32_t kBig5 = 950;
constexpr uint32_t kGB = 936;

std::string Recode(std::string_view bytes, uint32_t from, uint32_t to) {
  const std::u16string wide = CodePageToWide(bytes, from);
  return WideToCodePage(wide.data(), static_cast<int>(wide.size()), to);
}

// GB text to the target script, still in code page 936: characters 936 lacks become '?'.
std::string MapGBToScript(std::string_view gb, charset::ChineseScript target) {
  const std::u16string mapped = charset::MapToScript(CodePageToWide(gb, kGB), target);
  return WideToCodePage(mapped.data(), static_cast<int>(mapped.size()), kGB);
}

}  // namespace

std::string GBToBig5(std::string_view gb) {
  return Recode(MapGBToScript(gb, charset::ChineseScript::Traditional), kGB, kBig5);
}

std::string Big5ToGB(std::string_view big5) {
  return MapGBToScript(Recode(big5, kBig5, kGB), charset::ChineseScript::Simplified);
}

}  // namespace quill
