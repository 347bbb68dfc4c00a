// The SGR effect cache: whatever sequences come, in whatever order, a looked-up effect
// is the one the parameters give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/sgr_effect.h"

namespace quill::test {
namespace {

bool operator==(const SgrEffect& a, const SgrEffect& b) {
  return a.keepFlags == b.keepFlags && a.setFlags == b.setFlags && a.keepColour == b.keepColour &&
         a.setColour == b.setColour;
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(SgrEffectCache, GivesTheEffectOfTheParametersLookedUp) {
  // Thousands of sequences, far more than the cache holds, of every length up to and
  // beyond the eight bytes it keys on; some differ only in their middle or in length.
  const std::vector<std::string> values = {"", "0", "1", "4", "5", "7", "8", "10", "11", "12", "22", "31",
                                           "38", "39", "40", "47", "100", "4294967326", "?", "1 "};
  std::vector<std::string> sequences;
  for (const std::string& a : values) {
    sequences.push_back(a);
    for (const std::string& b : values) {
      sequences.push_back(a + ";" + b);
      for (const std::string& c : {std::string("37"), std::string("1"), std::string()}) sequences.push_back(a + ";" + b + ";" + c);
    }
  }
  SgrEffectCache cache;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < sequences.size(); ++i) {
      // Forwards then backwards and each twice in a row: misses, hits and evictions.
      const std::string& params = sequences[pass == 0 ? i : sequences.size() - 1 - i];
      SCOPED_TRACE("\"" + params + "\"");
      EXPECT_TRUE(cache.Get(Bytes(params)) == SgrEffectOf(Bytes(params)));
      EXPECT_TRUE(cache.Get(Bytes(params)) == SgrEffectOf(Bytes(params)));
    }
  }
}

}  // namespace
}  // namespace quill::test
