#pragma once
// Small helpers for the commands' option parsing. Parse errors are thrown as
// ArgumentError with the one-line text to print.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/session_types.h"

namespace quill::cli {

class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Walks "--name value", "--name=value", flags and plain arguments in order.
class OptionReader {
 public:
  explicit OptionReader(std::span<char* const> args) : args_(args) {}
  // The next argument; false when none is left. Sets IsOption/Name for "--name" forms.
  bool Next();
  bool IsOption() const { return isOption_; }
  std::string_view Name() const { return name_; }    // "--name" without its value
  std::string_view Plain() const { return current_; }  // a plain argument ("-" included)
  // The value of the current option: after '=' or the following argument.
  std::string_view Value();
  // Steps to the next option, collecting the plain arguments on the way; false at the end.
  bool NextOption(std::vector<std::string_view>& plain);

 private:
  std::span<char* const> args_;
  size_t next_ = 0;
  std::string_view current_;
  std::string_view name_;
  std::string_view inlineValue_;
  bool hasInlineValue_ = false;
  bool isOption_ = false;
};

TLangType ParseLang(std::string_view name, std::string_view value);  // big5 | gb | utf8 | uao
long ParsePositive(std::string_view name, std::string_view value);   // 1 .. LONG_MAX
std::u16string KeyText(std::string_view value);  // the escapes of text/key_text.h

}  // namespace quill::cli
