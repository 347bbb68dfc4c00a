// A site's page: the reconnect notice in the bar over the last screen, Esc and Enter
// taken only while a reconnect waits, the reader's Disconnect that never reconnects,
// and no message box for an end the page reconnects from.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "app/site_tab.h"
#include "bbs/screen_rows.h"
#include "sites/site_address.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

// A Telnet host on 127.0.0.1 that greets each session with "hello", records what it
// sends and can hang up.
class RecordingHost {
 public:
  RecordingHost() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* peer = server_.nextPendingConnection()) {
        peer->setParent(&server_);
        last_ = peer;
        ++accepted_;
        peer->write("hello");
        QObject::connect(peer, &QTcpSocket::readyRead, [this, peer] { received_ += peer->readAll(); });
      }
    });
  }
  quint16 Port() const { return server_.serverPort(); }
  int Accepted() const { return accepted_; }
  const QByteArray& Received() const { return received_; }
  void HangUp() { last_->disconnectFromHost(); }

 private:
  QTcpServer server_;
  QTcpSocket* last_ = nullptr;
  int accepted_ = 0;
  QByteArray received_;
};

Site ReconnectingSite(quint16 port) {
  Site site;
  site.name = "Loop";
  site.address = ParseSiteAddress("telnet://127.0.0.1:" + std::to_string(port));
  site.reconnect = true;
  site.antiIdleSeconds = 0;
  return site;
}

TEST(SiteTab, EscAndEnterActOnAWaitingReconnectAndGoToTheHostOtherwise) {
  RecordingHost host;
  QWidget page;
  auto* view = new TQuillmereTelnet(&page);
  page.show();
  SiteTab tab(*view, ReconnectingSite(host.Port()), std::nullopt);
  tab.Start();
  ASSERT_TRUE(WaitFor([&] { return view->Connected() && host.Accepted() == 1; }));
  QTest::keyClick(view, Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return host.Received().contains('\x1b'); })) << "Esc goes to the host while connected";
  EXPECT_FALSE(tab.Bar()->isVisible());

  host.HangUp();
  ASSERT_TRUE(WaitFor([&] { return tab.Runner().ReconnectWaiting(); }));
  EXPECT_TRUE(tab.Bar()->isVisible());
  EXPECT_TRUE(tab.Bar()->text().startsWith(u"Disconnected — reconnecting in ")) << tab.Bar()->text().toStdString();
  EXPECT_TRUE(tab.Bar()->text().endsWith(u"(try 1); Esc cancels, Enter retries now")) << tab.Bar()->text().toStdString();
  EXPECT_GE(tab.Bar()->y(), view->y() + view->height() / 2) << "the bar is at the bottom; the screen stays above it";
  EXPECT_EQ(ReadScreen(view->Session().Term()).rows[0].substr(0, 5), u"hello") << "the last screen is kept";
  QTest::keyClick(view, Qt::Key_Return);  // now, not in 1.6 to 2.4 s
  ASSERT_TRUE(WaitFor([&] { return view->Connected() && host.Accepted() == 2; }, 1000));
  EXPECT_FALSE(tab.Bar()->isVisible());

  host.HangUp();
  ASSERT_TRUE(WaitFor([&] { return tab.Runner().ReconnectWaiting(); }));
  EXPECT_TRUE(tab.Bar()->text().contains(u"(try 2)")) << tab.Bar()->text().toStdString();
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(tab.ReconnectPending());
  EXPECT_EQ(tab.Bar()->text(), u"Reconnecting cancelled");
}

TEST(SiteTab, AnEndThePageReconnectsFromRaisesNoBoxAndDisconnectEndsIt) {
  FormFixture fixture;
  RecordingHost host;
  auto form = fixture.MakeForm();
  MessageBoxRecorder boxes;
  form->ConnectSite(ReconnectingSite(host.Port()));
  TQuillmereTelnet* session = form->CurrentSession();
  ASSERT_TRUE(WaitFor([&] { return session->Connected(); }));
  host.HangUp();
  ASSERT_TRUE(WaitFor([&] { return !session->Connected(); }));
  auto* tabs = form->findChild<QTabWidget*>();
  EXPECT_EQ(tabs->tabText(0), u"Loop");
  Site other = ReconnectingSite(host.Port());
  other.name = "Other";
  form->ConnectSite(other);
  EXPECT_EQ(tabs->currentIndex(), 1) << "a page that waits to reconnect is not taken for another site";
  ASSERT_TRUE(WaitFor([&] { return host.Accepted() == 2; }));
  tabs->setCurrentIndex(0);
  emit form->miConnect->aboutToShow();
  EXPECT_TRUE(form->miConnectClose->isEnabled()) << "Disconnect ends a reconnect that waits";
  form->miConnectClose->trigger();
  QTest::qWait(3000);  // past the first attempt's time (2 s +-20 %)
  EXPECT_EQ(host.Accepted(), 2) << "no attempt after the reader's Disconnect";
  EXPECT_EQ(boxes.Boxes(), QStringList());
  form->close();
}

}  // namespace
}  // namespace quill::test
