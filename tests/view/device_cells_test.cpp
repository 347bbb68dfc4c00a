// Cells on whole device pixels: the paint ratio and the logical cell length for it.
#include <gtest/gtest.h>

#include "view/device_cells.h"

namespace quill::test {
namespace {

TEST(DeviceCells, LogicalCellsAreWholeDevicePixelsAndHoldTheDeviceCell) {
  struct Case {
    double deviceRatio;
    int deviceLength;
    double paintRatio;
    int logical;
  };
  const Case cases[] = {
      {1.0, 17, 1.0, 17},  {2.0, 35, 2.0, 18},   {2.0, 34, 2.0, 17},  {1.5, 27, 1.5, 18}, {1.5, 25, 1.5, 18},
      {1.5, 22, 1.5, 16},  {1.25, 20, 1.25, 16}, {1.25, 21, 1.25, 20}, {1.75, 14, 1.75, 8}, {3.0, 31, 3.0, 11},
      {1.1, 17, 1.0, 17},  {0.5, 8, 1.0, 8},     {2.6, 26, 2.5, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.deviceRatio << ", " << c.deviceLength << " device pixels");
    const double ratio = PaintRatio(c.deviceRatio);
    EXPECT_EQ(ratio, c.paintRatio);
    EXPECT_EQ(LogicalCellLength(c.deviceLength, ratio), c.logical);
  }
}

}  // namespace
}  // namespace quill::test
