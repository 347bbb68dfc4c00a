#include "record/cast_timeline.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(CastTimeline, CapsIdleGapsAndKeepsOnlyOutput) {
  const CastRecording recording = ReadCast(
      "{\"version\": 2}\n[0.5, \"o\", \"a\"]\n[1.0, \"i\", \"k\"]\n[10.5, \"o\", \"b\"]\n[10.0, \"o\", \"c\"]\n"
      "[11.0, \"o\", \"d\"]\n");
  const CastTimeline capped(recording, 2.0);
  ASSERT_EQ(capped.Count(), 4u);
  EXPECT_EQ(capped.Time(0), 0.5);
  EXPECT_EQ(capped.Time(1), 2.5);  // 10 s idle shown as 2
  EXPECT_EQ(capped.Time(2), 2.5);  // a time running backwards: no gap
  EXPECT_EQ(capped.Time(3), 3.0);
  EXPECT_EQ(capped.Text(3), "d");
  EXPECT_EQ(capped.CountBy(0.4), 0u);
  EXPECT_EQ(capped.CountBy(2.5), 3u);
  EXPECT_EQ(capped.CountBy(99), 4u);
  EXPECT_EQ(CastTimeline(recording, 0).Duration(), 11.0);
}

}  // namespace
}  // namespace quill
