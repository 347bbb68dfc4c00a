#include <string>

#include "charset/charset.h"
#include "charset/icu_converters.h"
#include "charset/script_map.h"

namespace quill {

namespace {

class MissingList {
 public:
  template <typename Open>
  void Try(Open open) {
    try {
      open();
    } catch (const CharsetUnavailable& error) {
      if (!text_.empty()) text_ += "; ";
      text_ += error.what();
    }
  }
  void ThrowIfAny() const {
    if (!text_.empty()) throw CharsetUnavailable(text_);
  }

 private:
  std::string text_;
};

void TryCodePages(MissingList& missing) {
  for (const charset::CodePage& page : charset::kCodePages) missing.Try([&page] { charset::OpenIcuConverter(page); });
}

}  // namespace

void CheckCodePagesAvailable() {
  MissingList missing;
  TryCodePages(missing);
  missing.ThrowIfAny();
}

void CheckCharsetAvailable() {
  MissingList missing;
  TryCodePages(missing);
  for (charset::ChineseScript script : {charset::ChineseScript::Traditional, charset::ChineseScript::Simplified})
    missing.Try([script] { charset::ScriptDictionary(script); });
  missing.ThrowIfAny();
}

}  // namespace quill
