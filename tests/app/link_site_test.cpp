// A telnet:// or ssh:// link clicked on a page connects on a new page of the window.
#include <QTabWidget>
#include <gtest/gtest.h>

#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

TEST(LinkedSite, OpensOnANewPageOrSaysWhatIsWrong) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("PageExtControl1"));
  LoopbackHosts hosts;
  {
    MessageBoxRecorder boxes;
    form->FirstSession()->OpenLink(u"telnet://127.0.0.1:1/board");
    QApplication::processEvents();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(boxes.Boxes()[0].startsWith(u"Open Link|")) << boxes.Boxes()[0].toStdString();
    EXPECT_EQ(tabs->count(), 1);
  }
  // A new page even though the first one is idle: the link leaves the reader's page alone.
  form->FirstSession()->OpenLink(QStringLiteral("telnet://127.0.0.1:%1").arg(hosts.Port()).toStdU16String());
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(tabs->tabText(1), u"127.0.0.1");
  ASSERT_TRUE(WaitFor([&] { return form->SlotSession(1)->Connected(); }));
  EXPECT_FALSE(form->FirstSession()->Connected());
  EXPECT_EQ(hosts.Accepted(), 1);
}

}  // namespace
}  // namespace quill::test
