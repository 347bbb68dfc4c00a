// The settings as the window uses them: applied at start, written by the commands and
// at close.
#include <QAction>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <gtest/gtest.h>

#include "view/picture_preview.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

QString Stored(const FormFixture& fixture, const char* name) {
  return QSettings(fixture.SettingsPath(), QSettings::IniFormat).value(QString::fromUtf8(name)).toString();
}

void Store(const FormFixture& fixture, std::initializer_list<std::pair<const char*, const char*>> values) {
  QSettings raw(fixture.SettingsPath(), QSettings::IniFormat);
  for (const auto& [name, value] : values) raw.setValue(QString::fromUtf8(name), QString::fromUtf8(value));
}

TEST(FormSettings, StoredCaretAndFontGoToTheFirstSessionOnly) {
  FormFixture fixture;
  Store(fixture, {{"終端光標", "塊狀"}, {"字體", "標楷體"}, {"字體大小", "15"}, {"字符集", "136"}, {"雙位元游標", "1"}});
  auto form = fixture.MakeForm();
  TQuillmereTelnet* first = form->FirstSession();
  EXPECT_TRUE(first->DoubleByteCursor());
  EXPECT_TRUE(form->DoubleByteCursor1->isChecked());
  EXPECT_EQ(first->CaretStyle(), TCaretStyle::csBlock);
  EXPECT_TRUE(form->miTermCaretBlock->isChecked());
  EXPECT_FALSE(form->miTermCaretLine->isChecked());
  EXPECT_EQ(first->font().family(), u"標楷體");
  EXPECT_EQ(first->font().pointSize(), 15);
  // A later tab starts with the control's own caret, and a copy of the active font.
  LoopbackHosts hosts;
  first->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
  ASSERT_TRUE(WaitFor([&] { return first->Connected(); }));
  TQuillmereTelnet* second = form->NewSessionTab();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->CaretStyle(), TCaretStyle::csLine);
  EXPECT_FALSE(second->DoubleByteCursor());
  EXPECT_EQ(second->font(), first->font());
  MessageBoxRecorder boxes;
  form->close();
}

// Whatever the file holds, the window starts, on a screen, with a font it can draw.
TEST(FormSettings, AHostileSettingsFileStillGivesAUsableWindow) {
  FormFixture fixture;
  Store(fixture, {{"歷史數目", "2147483647"}, {"字體大小", "20000"}, {"視窗位置“上”", "2147483647"},
                  {"視窗位置“左”", "-2147483648"}});
  QSettings raw(fixture.SettingsPath(), QSettings::IniFormat);
  for (int i = 1; i <= 12; ++i) raw.setValue(QStringLiteral("主機地址%1").arg(i), QStringLiteral("Telnet>h%1:23(ansi,Big5)").arg(i));
  raw.sync();
  auto form = fixture.MakeForm();
  EXPECT_EQ(form->History().size(), 9);
  EXPECT_EQ(form->miConnect->actions().size(), 7 + 1 + 9);  // the fixed items, a separator, the history
  EXPECT_EQ(form->FirstSession()->font().pointSize(), 72);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(form->pos())) << form->pos().x() << "," << form->pos().y();
}

TEST(FormSettings, CaretChoiceIsWrittenAtOnce) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  form->miTermCaretBlock->trigger();
  EXPECT_EQ(Stored(fixture, "終端光標"), u"塊狀");
  form->miTermCaretLine->trigger();
  EXPECT_EQ(Stored(fixture, "終端光標"), u"線狀");
  form->DoubleByteCursor1->trigger();
  EXPECT_TRUE(form->FirstSession()->DoubleByteCursor());
  EXPECT_TRUE(form->DoubleByteCursor1->isChecked());
  EXPECT_EQ(Stored(fixture, "雙位元游標"), u"1");
  form->DoubleByteCursor1->trigger();
  EXPECT_FALSE(form->FirstSession()->DoubleByteCursor());
  EXPECT_EQ(Stored(fixture, "雙位元游標"), u"0");
}

TEST(FormSettings, PicturePreviewIsOnUntilTurnedOffForEveryPage) {
  FormFixture fixture;
  LoopbackHosts hosts;
  {
    auto form = fixture.MakeForm();
    EXPECT_TRUE(form->PicturePreview1->isCheckable());
    EXPECT_TRUE(form->PicturePreview1->isChecked());
    EXPECT_TRUE(form->FirstSession()->Preview().Enabled());
    form->FirstSession()->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
    ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
    TQuillmereTelnet* second = form->NewSessionTab();
    ASSERT_TRUE(second);
    form->PicturePreview1->trigger();
    EXPECT_FALSE(form->FirstSession()->Preview().Enabled());
    EXPECT_FALSE(second->Preview().Enabled());
    EXPECT_EQ(Stored(fixture, "圖片預覽"), u"0");
    MessageBoxRecorder boxes;
    form->close();
  }
  auto again = fixture.MakeForm();
  EXPECT_FALSE(again->PicturePreview1->isChecked());
  EXPECT_FALSE(again->FirstSession()->Preview().Enabled());
}

TEST(FormSettings, AFontChosenOnTheSecondTabLeavesTheFirstTabsFontKept) {
  FormFixture fixture;
  LoopbackHosts hosts;
  QFont before;
  {
    auto form = fixture.MakeForm();
    before = form->FirstSession()->font();
    form->FirstSession()->Connect(QStringLiteral("127.0.0.1"), hosts.Port());
    ASSERT_TRUE(WaitFor([&] { return form->FirstSession()->Connected(); }));
    TQuillmereTelnet* second = form->NewSessionTab();
    ASSERT_TRUE(second);
    OnNextModal([](QWidget* modal) {
      auto* dialog = qobject_cast<QFontDialog*>(modal);
      ASSERT_TRUE(dialog);
      // The dialog offers installed faces only.
      QFont chosen(QStringLiteral("Noto Sans Mono CJK TC"), 14);
      chosen.setBold(true);
      dialog->setCurrentFont(chosen);
      dialog->accept();
    });
    form->miTermCaretFont->trigger();
    EXPECT_EQ(second->font().family(), u"Noto Sans Mono CJK TC");
    EXPECT_EQ(second->font().pointSize(), 14);
    EXPECT_FALSE(second->font().bold());  // fonts are regular
    EXPECT_EQ(form->FirstSession()->font(), before);
    EXPECT_EQ(Stored(fixture, "字體"), u"Fixedsys");
    EXPECT_EQ(Stored(fixture, "字體大小"), u"12");  // 16 pixels at 96 dots per inch
    EXPECT_EQ(Stored(fixture, "字符集"), u"1");
    MessageBoxRecorder boxes;
    form->close();
  }
  auto again = fixture.MakeForm();
  EXPECT_EQ(again->FirstSession()->font().family(), u"Fixedsys");
  EXPECT_EQ(again->FirstSession()->font().pointSize(), 12);
}

TEST(FormSettings, AFontSizeTypedOutOfRangeIsHeldToTheRangeAStartAccepts) {
  FormFixture fixture;
  for (const auto& [typed, kept] : {std::pair{2000, 72}, std::pair{2, 6}}) {
    auto form = fixture.MakeForm();
    OnNextModal([typed = typed](QWidget* modal) {
      auto* dialog = qobject_cast<QFontDialog*>(modal);
      ASSERT_TRUE(dialog);
      dialog->setCurrentFont(QFont(QStringLiteral("Noto Sans Mono CJK TC"), typed));
      dialog->accept();
    });
    form->miTermCaretFont->trigger();
    EXPECT_EQ(form->FirstSession()->font().pointSize(), kept) << typed;
    EXPECT_EQ(Stored(fixture, "字體大小"), QString::number(kept)) << typed;
    MessageBoxRecorder boxes;
    form->close();
  }
}

TEST(FormSettings, StartRecordingWritesTheChosenLogFile) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  EXPECT_TRUE(Stored(fixture, "日誌文件").isEmpty());
  const QString log = fixture.folder.filePath(QStringLiteral("bbs.LOG"));
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"Open Log file");
    EXPECT_EQ(dialog->defaultSuffix(), u"LOG");
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Log file (*.LOG)"});
    EXPECT_EQ(dialog->selectedFiles().value(0), form->LogFileSuggestion());
    dialog->selectFile(log);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  form->miTermStartLog->trigger();
  EXPECT_TRUE(form->FirstSession()->IsLogging());
  EXPECT_EQ(Stored(fixture, "日誌文件"), log);
  emit form->miTerm->aboutToShow();
  form->miTermStopLog->trigger();
  EXPECT_FALSE(form->FirstSession()->IsLogging());
  // The next start suggests it.
  EXPECT_EQ(fixture.MakeForm()->LogFileSuggestion(), log);
}

TEST(FormSettings, StartRecordingIntoAFileThatCannotBeOpenedSaysWhyAndKeepsNothing) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  const QString log = fixture.folder.filePath(QStringLiteral("missing/bbs.LOG"));
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(dialog);
    dialog->selectFile(log);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  MessageBoxRecorder boxes;
  form->miTermStartLog->trigger();
  ASSERT_EQ(boxes.Boxes().size(), 1);
  EXPECT_TRUE(boxes.Boxes()[0].startsWith(u"Telnet|cannot open log file /")) << boxes.Boxes()[0].toStdString();
  EXPECT_TRUE(boxes.Boxes()[0].endsWith(u"/missing/bbs.LOG: No such file or directory")) << boxes.Boxes()[0].toStdString();
  EXPECT_FALSE(form->FirstSession()->IsLogging());
  EXPECT_TRUE(Stored(fixture, "日誌文件").isEmpty());
}

TEST(FormSettings, CloseWritesPositionAndHistoryOnly) {
  FormFixture fixture;
  Store(fixture, {{"歷史數目", "2"}, {"主機地址1", "Telnet>one:23(ansi,Big5)"}, {"主機地址2", "Telnet>two:23(ansi,Big5)"},
                  {"主機地址3", "Telnet>three:23(ansi,Big5)"}, {"視窗位置“上”", "40"}, {"視窗位置“左”", "50"}});
  auto form = fixture.MakeForm();
  EXPECT_EQ(form->History(), (QStringList{"Telnet>one:23(ansi,Big5)", "Telnet>two:23(ansi,Big5)"}));
  EXPECT_EQ(form->pos(), QPoint(50, 40));
  form->move(70, 60);
  form->close();
  EXPECT_EQ(Stored(fixture, "視窗位置“上”"), u"60");
  EXPECT_EQ(Stored(fixture, "視窗位置“左”"), u"70");
  EXPECT_EQ(Stored(fixture, "主機地址3"), u"Telnet>three:23(ansi,Big5)");
  EXPECT_EQ(Stored(fixture, "歷史數目"), u"2");
}

}  // namespace
}  // namespace quill::test
