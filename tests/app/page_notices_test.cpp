// Pages out of sight marked by messages and bells (offscreen: the window is never the
// active one), with the star line as the PTT server sent it.
#include "app/page_notices.h"

#include <QTest>

#include <QFile>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "app/page_attention.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

QByteArray Recorded(const char* name) {
  QFile file(QStringLiteral(QM_BBS_DATA "/") + QString::fromUtf8(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

struct Pages {
  QMainWindow window;
  QTabWidget* tabs = new QTabWidget(&window);
  TQuillmereTelnet* views[2];
  bool wanted[2] = {true, true};
  PageNotices notices{&window, tabs, [this](const TQuillmereTelnet* v) { return wanted[v == views[1]]; }};

  Pages() {
    window.setCentralWidget(tabs);
    for (int i = 0; i < 2; ++i) {
      auto* page = new QWidget;
      tabs->addTab(page, QStringLiteral("page %1").arg(i));
      views[i] = new TQuillmereTelnet(page);
      views[i]->WriteLangType(TLangType::Big5);
      notices.Watch(views[i]);
    }
  }
  void Feed(int page, const QByteArray& bytes) {
    views[page]->Session().Core().Receive(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
    QCoreApplication::processEvents();
  }
};

TEST(PageNotices, MessagesAndBellsCountUntilThePageComesToTheFront) {
  Pages p;
  p.tabs->setCurrentIndex(1);
  p.Feed(0, Recorded("message_1_main_menu.bin"));
  EXPECT_EQ(p.notices.Count(p.tabs->widget(0)), 0) << "a screen without a message or a bell";
  p.Feed(0, "\a");
  ASSERT_TRUE(WaitFor([&] { return p.tabs->tabText(0) == u"page 0 (1)"; })) << "a bell alone, after its wait";
  EXPECT_TRUE(p.tabs->tabBar()->tabTextColor(0).isValid());
  p.Feed(0, Recorded("message_2_instant.bin"));  // the bell and the star line: one notice
  EXPECT_EQ(p.tabs->tabText(0), u"page 0 (2)");
  p.Feed(0, "\x1b[1;1Hsomething else");  // the star line stays: not told again
  EXPECT_EQ(p.notices.Count(p.tabs->widget(0)), 2);
  EXPECT_EQ(p.tabs->tabText(1), u"page 1") << "the other page is untouched";

  p.tabs->setCurrentIndex(0);
  EXPECT_EQ(p.tabs->tabText(0), u"page 0");
  EXPECT_FALSE(p.tabs->tabBar()->tabTextColor(0).isValid());
  EXPECT_EQ(p.notices.Count(p.tabs->widget(0)), 0);
}

TEST(PageNotices, ASiteThatDoesNotWantThemIsLeftAlone) {
  Pages p;
  p.wanted[1] = false;
  p.Feed(1, Recorded("message_2_instant.bin"));
  EXPECT_EQ(p.tabs->tabText(1), u"page 1");
  p.Feed(0, "\a");  // in front, but the window is not active
  EXPECT_TRUE(WaitFor([&] { return p.tabs->tabText(0) == u"page 0 (1)"; }));
}

// The host's bell and its star line often come in separate reads: one notice, the message.
TEST(PageNotices, ABellFollowedByTheStarLineInALaterReadIsToldOnceAsTheMessage) {
  Pages p;
  QStringList told;
  QObject::connect(new PageAttention(p.views[0]), &PageAttention::Attention,
                   [&](TQuillmereTelnet*, const QString& text) { told << text; });
  QByteArray star = Recorded("message_2_instant.bin");
  ASSERT_TRUE(star.contains('\a'));
  star.replace('\a', "");
  p.Feed(0, Recorded("message_1_main_menu.bin"));
  p.Feed(0, "\a");
  p.Feed(0, star);
  QTest::qWait(2 * kBellGraceMs);
  EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
  ASSERT_FALSE(told.isEmpty());
  EXPECT_TRUE(told.first().contains(u':')) << "the message, not the bell: " << told.first().toStdString();
  EXPECT_EQ(p.tabs->tabText(0), u"page 0 (1)");
}

}  // namespace
}  // namespace quill::test
