#include "charset/charset.h"
#include "charset/icu_converters.h"
#include "charset/script_map.h"

namespace quill {

void CheckCharsetAvailable() {
  std::string missing;
  auto note = [&missing](const CharsetUnavailable& error) {
    if (!missing.empty()) missing += "; ";
    missing += error.what();
  };
  for (const charset::CodePage& page : charset::kCodePages) {
    try {
      charset::OpenIcuConverter(page);
    } catch (const CharsetUnavailable& error) {
      note(error);
    }
  }
  for (charset::ChineseScript script : {charset::ChineseScript::Traditional, charset::ChineseScript::Simplified}) {
    try {
      charset::ScriptDictionary(script);
    } catch (const CharsetUnavailable& error) {
      note(error);
    }
  }
  if (!missing.empty()) throw CharsetUnavailable(missing);
}

}  // namespace quill
