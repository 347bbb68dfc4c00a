#include "charset/script_map.h"

#include <opencc.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <string>

#include "charset/charset.h"

namespace quill::charset {
namespace {

const opencc_t kOpenFailed = reinterpret_cast<opencc_t>(-1);

struct Utf8Freer {
  void operator()(char* text) const { opencc_convert_utf8_free(text); }
};

void AppendUtf8AsUtf16(std::u16string& out, std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) c = 0xFFFD;
    char16_t units[2];
    int32_t n = 0;
    U16_APPEND_UNSAFE(units, n, c);
    out.append(units, n);
  }
}

// One character through the dictionary; the character itself when OpenCC fails.
void AppendMapped(std::u16string& out, void* dictionary, UChar32 c) {
  char utf8[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(utf8, length, c);
  std::unique_ptr<char, Utf8Freer> mapped(opencc_convert_utf8(dictionary, utf8, length));
  AppendUtf8AsUtf16(out, mapped ? std::string_view(mapped.get()) : std::string_view(utf8, length));
}

}  // namespace

void OpenCCCloser::operator()(void* handle) const { opencc_close(handle); }

OpenCCPtr OpenScriptDictionary(const char* configName) {
  opencc_t handle = opencc_open(configName);
  if (handle == kOpenFailed) {
    throw CharsetUnavailable("OpenCC dictionary \"" + std::string(configName) + "\" is missing (" +
                             opencc_error() + ")");
  }
  return OpenCCPtr(handle);
}

void* ScriptDictionary(ChineseScript target) {
  if (target == ChineseScript::Traditional) {
    static const OpenCCPtr toTraditional = OpenScriptDictionary("s2t.json");
    return toTraditional.get();
  }
  static const OpenCCPtr toSimplified = OpenScriptDictionary("t2s.json");
  return toSimplified.get();
}

std::u16string MapToScript(std::u16string_view text, ChineseScript target) {
  void* dictionary = ScriptDictionary(target);
  std::u16string out;
  out.reserve(text.size());
  const int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(text.data(), i, length, c);
    if (c < 0x80 || U_IS_SURROGATE(c)) {
      out.append(text.substr(start, i - start));  // nothing to map; lone surrogates kept as they are
    } else {
      AppendMapped(out, dictionary, c);
    }
  }
  return out;
}

}  // namespace quill::charset
