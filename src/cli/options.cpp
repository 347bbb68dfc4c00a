#include "cli/options.h"

#include <charconv>

#include "text/key_text.h"

namespace quill::cli {

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

bool OptionReader::Next() {
  if (next_ >= args_.size()) return false;
  current_ = args_[next_++];
  isOption_ = current_.size() > 2 && current_.starts_with("--");
  hasInlineValue_ = false;
  name_ = {};
  if (isOption_) {
    const size_t equals = current_.find('=');
    name_ = current_.substr(0, equals);
    if (equals != std::string_view::npos) {
      inlineValue_ = current_.substr(equals + 1);
      hasInlineValue_ = true;
    }
  }
  return true;
}

std::string_view OptionReader::Value() {
  if (hasInlineValue_) return inlineValue_;
  if (next_ >= args_.size()) throw ArgumentError("option " + std::string(name_) + " needs a value");
  return args_[next_++];
}

bool OptionReader::NextOption(std::vector<std::string_view>& plain) {
  while (Next()) {
    if (IsOption()) return true;
    plain.push_back(Plain());
  }
  return false;
}

TLangType ParseLang(std::string_view name, std::string_view value) {
  if (value == "big5") return TLangType::Big5;
  if (value == "gb") return TLangType::GB;
  if (value == "utf8") return TLangType::UTF8;
  if (value == "uao") return TLangType::Big5UAO;
  throw ArgumentError(std::string(name) + " takes big5, gb, utf8 or uao, not " + Quoted(value));
}

long ParsePositive(std::string_view name, std::string_view value) {
  long number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size() || number < 1)
    throw ArgumentError(std::string(name) + " takes a positive whole number, not " + Quoted(value));
  return number;
}

std::u16string KeyText(std::string_view value) {
  try {
    return DecodeKeyText(value);
  } catch (const KeyTextError& error) {
    throw ArgumentError(error.what());
  }
}

}  // namespace quill::cli
