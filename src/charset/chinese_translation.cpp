// Big5 <-> GB translation. The script mapping always runs on text in code page 936,
// which holds both simplified and traditional characters, whereas Big5 lacks most
// simplified ones: GB to Big5 maps first and recodes after, Big5 to GB the reverse.
// Recoding goes through UTF-16, so Big5-UAO characters outside 950 are kept.
#include "charset/charset.h"
#include "charset/script_map.h"

namespace quill {
namespace {

std::string Recode(std::string_view bytes, uint32_t from, uint32_t to) {
  const std::u16string wide = CodePageToWide(bytes, from);
  return WideToCodePage(wide.data(), static_cast<int>(wide.size()), to);
}

// GB text to the target script, still in code page 936: characters 936 lacks become '?'.
std::string MapGBToScript(std::string_view gb, charset::ChineseScript target) {
  const std::u16string mapped = charset::MapToScript(CodePageToWide(gb, kCodePageGB), target);
  return WideToCodePage(mapped.data(), static_cast<int>(mapped.size()), kCodePageGB);
}

}  // namespace

std::string GBToBig5(std::string_view gb, uint32_t big5CodePage) {
  return Recode(MapGBToScript(gb, charset::ChineseScript::Traditional), kCodePageGB, big5CodePage);
}

std::string Big5ToGB(std::string_view big5, uint32_t big5CodePage) {
  return MapGBToScript(Recode(big5, big5CodePage, kCodePageGB), charset::ChineseScript::Simplified);
}

}  // namespace quill
