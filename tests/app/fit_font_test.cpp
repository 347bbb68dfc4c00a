// Scale to Window's font size for a few rooms.
#include <gtest/gtest.h>

#include "app/fit_font.h"

namespace quill::test {
namespace {

// A face whose cell is half its size wide and its size and a sixth high, in whole pixels.
CellBox Cell(int size) { return {(size + 1) / 2, size + size / 6}; }

TEST(FitFont, LargestSizeWhoseGridFitsTheRoom) {
  struct Case {
    int width, height;
    int size;
  };
  const Case cases[] = {
      {640, 432, 16},     // 8 x 18 cells exactly fill it
      {639, 432, 14},     // one pixel short of 16's width; 15 is as wide
      {640, 431, 15},     // one short of 16's height
      {1920, 1080, 39},   // a full-HD screen: 20 x 45 cells fill its height
      {3000, 400, 14},    // short and wide: the height decides
      {400, 2000, 10},    // narrow and tall: the width decides
      {100, 100, 6},      // nothing fits: the smallest
      {100000, 100000, 96},  // everything fits: the largest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    int measured = 0;
    const int size = LargestFittingSize(6, 96, c.width, c.height, 80, 24, [&](int s) {
      ++measured;
      return Cell(s);
    });
    EXPECT_EQ(size, c.size);
    EXPECT_LE(measured, 8) << "sizes measured";
  }
}

}  // namespace
}  // namespace quill::test
