// A page playing a recording: Space pauses and plays, the slider seeks both ways (back
// replays from the start), and the screen after the end is the one replay makes of the
// same events.
#include <QSlider>
#include <QWidget>
#include <gtest/gtest.h>

#include "../../fuzz/fuzz_support.h"
#include "app/playback_tab.h"
#include "bbs/screen_rows.h"
#include "record/cast_timeline.h"
#include "session/core/session_core.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

const char kRecording[] =
    "{\"version\": 2, \"width\": 80, \"height\": 24}\n"
    "[0.2, \"o\", \"\\u001b[2J\\u001b[H\\u001b[1;33mfirst \\u4e2d\\u6587\\u001b[m\\r\\n\"]\n"
    "[1.0, \"o\", \"\\u001b[5;3Hsecond\"]\n"
    "[30.0, \"o\", \"\\u001b[2J\\u001b[Hthird after a long idle\\u001b[2;20r\\u001b[44m\"]\n"
    "[31.5, \"o\", \"\\u001b[24;1Hlast line, scrolled\\r\\nwrapped past the end of the row of eighty"
    " columns ........................................\"]\n";

// The screen replay shows after the first count output events.
ScreenRows ReplayedScreen(const CastTimeline& timeline, size_t count) {
  fuzz::NullHost host;
  SessionCore core(host);
  core.Term().LangType = TLangType::UTF8;
  for (size_t i = 0; i < count; ++i)
    core.Receive(reinterpret_cast<const uint8_t*>(timeline.Text(i).data()), int(timeline.Text(i).size()));
  return ReadScreen(core.Term());
}

TEST(PlaybackTab, PausesSeeksAndEndsOnReplaysScreen) {
  const CastRecording recording = ReadCast(kRecording);
  const CastTimeline timeline(recording, PlaybackTab::kIdleCap);
  QWidget page;
  auto* view = new TQuillmereTelnet(&page);
  view->WriteLangType(TLangType::Big5);
  page.show();
  {
    PlaybackTab tab(*view, recording);
    EXPECT_TRUE(tab.Playing());
    EXPECT_EQ(tab.Duration(), 4.5) << "29 s of idle shown as 2";
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(tab.Playing());
    const double paused = tab.Position();
    QTest::qWait(300);
    EXPECT_EQ(tab.Position(), paused) << "paused: time stands still";

    tab.Slider()->setValue(tab.Slider()->maximum());
    EXPECT_EQ(ReadScreen(view->Session().Term()), ReplayedScreen(timeline, timeline.Count())) << "after the end";
    tab.Slider()->setValue(15);  // back to 1.5 s: the first two events
    EXPECT_EQ(ReadScreen(view->Session().Term()), ReplayedScreen(timeline, 2)) << "sought back";
    EXPECT_EQ(view->LangType(), TLangType::UTF8);

    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(tab.Playing());
    ASSERT_TRUE(WaitFor([&] { return !tab.Playing(); }, 8000)) << "plays to the end and stops";
    EXPECT_EQ(ReadScreen(view->Session().Term()), ReplayedScreen(timeline, timeline.Count()));
  }
  EXPECT_EQ(view->LangType(), TLangType::Big5) << "the page gets its character set back";
}

}  // namespace
}  // namespace quill::test
