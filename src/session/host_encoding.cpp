#include "session/host_encoding.h"

#include <QString>
#include <algorithm>

#include "charset/charset.h"

namespace quill {

namespace {
constexpr uint32_t kCodePageBig5 = 950;
constexpr uint32_t kCodePageGB = 936;
constexpr char kIac = char(255);
}  // namespace

std::string EncodeForHost(std::u16string_view text, TLangType lang, bool chineseTrans) {
  if (lang == TLangType::UTF8) {
    // QString replaces a lone surrogate with '?'.
    const QByteArray utf8 = QString::fromUtf16(text.data(), qsizetype(text.size())).toUtf8();
    return {utf8.constData(), size_t(utf8.size())};
  }
  const bool big5 = lang == TLangType::Big5;
  std::string bytes = WideToCodePage(text.data(), int(text.size()), big5 ? kCodePageBig5 : kCodePageGB);
  if (!chineseTrans) return bytes;
  return big5 ? Big5ToGB(bytes) : GBToBig5(bytes);
}

std::string DoubleIac(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + size_t(std::count(bytes.begin(), bytes.end(), kIac)));
  for (const char b : bytes) {
    out += b;
    if (b == kIac) out += kIac;
  }
  return out;
}

}  // namespace quill
