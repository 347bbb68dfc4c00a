// Terminal > Record Session... records the page in front into the chosen .cast file, and
// Connect > Play Recording... plays it on a free page.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTabWidget>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "bbs/screen_rows.h"
#include "record/cast_format.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

void ChooseFileInNextDialog(const QString& path) {
  OnNextModal([path](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->nameFilters(), QStringList{"asciicast recording (*.cast)"});
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

bool ShowsText(const TQuillmereTelnet* view, const std::u16string& text) {
  return ReadScreen(view->Session().Term()).rows[0].find(text) != std::u16string::npos;
}

TEST(RecordingMenu, RecordsThePageInFrontAndPlaysItOnAFreePage) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  LoopbackHosts hosts;
  TQuillmereTelnet* session = form->FirstSession();
  session->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return hosts.Accepted() == 1 && session->Connected(); }));
  QTcpSocket* peer = hosts.Newest();

  const QString cast = fixture.folder.filePath(QStringLiteral("page.cast"));
  ChooseFileInNextDialog(cast);
  form->miTermRecord->trigger();
  ASSERT_TRUE(session->Session().IsRecording());
  peer->write("\xff\xfb\x01\xa4\xa4\xa4\xe5 recorded");  // Big5 behind a Telnet command
  ASSERT_TRUE(WaitFor([&] { return ShowsText(session, u"中文 recorded"); }));
  emit form->miTerm->aboutToShow();
  EXPECT_FALSE(form->miTermRecord->isEnabled());
  form->miTermStopRecord->trigger();
  EXPECT_FALSE(session->Session().IsRecording());
  QFile file(cast);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const CastRecording recording = ReadCast(file.readAll().toStdString());
  std::string shown;
  for (const CastEvent& event : recording.events) shown += event.data;
  EXPECT_EQ(shown, "中文 recorded");

  ChooseFileInNextDialog(cast);
  form->miConnectPlay->trigger();
  auto* tabs = form->findChild<QTabWidget*>();
  ASSERT_EQ(tabs->currentIndex(), 1) << "the connected page is not taken";
  EXPECT_EQ(tabs->tabText(1), u"▶ page");
  EXPECT_TRUE(WaitFor([&] { return ShowsText(form->SlotSession(1), u"中文 recorded"); }));
  MessageBoxRecorder boxes;  // the disconnect at close
  form->close();
}

}  // namespace
}  // namespace quill::test
