#include "session/host_encoding.h"

#include <QString>
#include <algorithm>

#include "charset/charset.h"

namespace quill {

namespace {
constexpr char kIac = char(255);
}  // namespace

std::string EncodeForHost(std::u16string_view text, TLangType lang, bool chineseTrans) {
  if (lang == TLangType::UTF8) {
    // QString replaces a lone surrogate with '?'.
    const QByteArray utf8 = QString::fromUtf16(text.data(), qsizetype(text.size())).toUtf8();
    return {utf8.constData(), size_t(utf8.size())};
  }
  const uint32_t codePage = BaseCodePage(lang);
  std::string bytes = WideToCodePage(text.data(), int(text.size()), codePage);
  if (!chineseTrans) return bytes;
  return lang == TLangType::GB ? GBToBig5(bytes) : Big5ToGB(bytes, codePage);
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
