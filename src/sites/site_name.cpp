#include "sites/site_name.h"

#include "sites/site.h"
#include "text/visible_text.h"

namespace quill {

namespace {

// The width in bytes of the blank that ends (atEnd) or starts text, or 0.
size_t BlankWidth(std::string_view text, bool atEnd) {
  static constexpr std::string_view kBlanks[] = {" ", "\t", "\xc2\xa0", "\xe3\x80\x80"};
  for (const std::string_view blank : kBlanks)
    if (atEnd ? text.ends_with(blank) : text.starts_with(blank)) return blank.size();
  return 0;
}

char32_t Fold(char32_t code) {
  if ((code >= U'A' && code <= U'Z') || (code >= 0xFF21 && code <= 0xFF3A)) return code + 0x20;
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return code + 0x20;       // Latin-1
  if (code >= 0x391 && code <= 0x3A9 && code != 0x3A2) return code + 0x20;  // Greek
  if (code >= 0x410 && code <= 0x42F) return code + 0x20;                   // Cyrillic
  if (code >= 0x400 && code <= 0x40F) return code + 0x50;
  return code;
}

}  // namespace

std::string NormalizeSiteName(std::string_view name) {
  while (const size_t width = BlankWidth(name, false)) name.remove_prefix(width);
  while (const size_t width = BlankWidth(name, true)) name.remove_suffix(width);
  if (name.empty()) throw SiteError("a site needs a name that is not blank");
  for (std::string_view rest = name; !rest.empty();) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(rest, code);
    if (length == 0) throw SiteError("the site name " + QuotedVisible(name) + " is not UTF-8");
    if (IsHiddenControl(code)) throw SiteError("the site name " + QuotedVisible(name) + " holds a control character");
    rest.remove_prefix(length);
  }
  return std::string(name);
}

std::string FoldSiteName(std::string_view name) {
  std::string out;
  while (!name.empty()) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(name, code);
    if (length == 0) {  // not a name NormalizeSiteName lets in; compared byte for byte
      out += name.front();
      name.remove_prefix(1);
      continue;
    }
    AppendUtf8(out, Fold(code));
    name.remove_prefix(length);
  }
  return out;
}

}  // namespace quill
