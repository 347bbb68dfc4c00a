#include <gtest/gtest.h>

#include <string>

#include "charset/charset.h"
#include "charset/icu_converters.h"
#include "charset/script_map.h"

namespace quill {
namespace {

TEST(CharsetAvailability, EverythingIsInstalledHere) { EXPECT_NO_THROW(CheckCharsetAvailable()); }

TEST(CharsetAvailability, MissingConverterIsNamed) {
  const charset::CodePage missing{950, "windows-950-absent"};
  try {
    charset::OpenIcuConverter(missing);
    FAIL() << "no error for a missing converter";
  } catch (const CharsetUnavailable& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("windows-950-absent"), std::string::npos) << message;
    EXPECT_NE(message.find("950"), std::string::npos) << message;
  }
}

TEST(CharsetAvailability, MissingDictionaryIsNamed) {
  try {
    charset::OpenScriptDictionary("absent-s2t.json");
    FAIL() << "no error for a missing dictionary";
  } catch (const CharsetUnavailable& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("OpenCC dictionary \"absent-s2t.json\" is missing"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace quill
