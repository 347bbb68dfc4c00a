// Terminal > Mouse Browsing and Edit > Reader Lists... in the window: saved, reaching
// the pages, and a highlight expression that cannot be used refused with its reason.
#include <QAction>
#include <QPlainTextEdit>
#include <QSettings>
#include <gtest/gtest.h>

#include "app/reader_lists_dialog.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

TEST(BrowseMenu, MouseBrowsingIsSavedAndReachesNewPages) {
  FormFixture fixture;
  {
    auto form = fixture.MakeForm();
    EXPECT_FALSE(form->CurrentSession()->MouseBrowsing());
    form->MouseBrowsing1->trigger();
    EXPECT_TRUE(form->CurrentSession()->MouseBrowsing());
    EXPECT_TRUE(form->NewSessionTab()->MouseBrowsing());
  }
  auto again = fixture.MakeForm();
  EXPECT_TRUE(again->CurrentSession()->MouseBrowsing());
  EXPECT_TRUE(again->MouseBrowsing1->isChecked());
}

TEST(BrowseMenu, ReaderListsRefuseABadExpressionThenApply) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  MessageBoxRecorder boxes;
  bool stayedOpen = false;
  OnNextModal([&](QWidget* dialog) {
    auto* highlights = dialog->findChild<QPlainTextEdit*>(QStringLiteral("highlights"));
    auto* dim = dialog->findChild<QPlainTextEdit*>(QStringLiteral("dimIds"));
    highlights->setPlainText(QStringLiteral("friend\n/(unclosed/"));
    dim->setPlainText(QStringLiteral("spam1 spam2"));
    static_cast<QDialog*>(dialog)->accept();
    stayedOpen = dialog->isVisible();
    highlights->setPlainText(QStringLiteral("friend\n/^\\d+/"));
    static_cast<QDialog*>(dialog)->accept();
  });
  form->ReaderLists1->trigger();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.Boxes().size(), 1);
  EXPECT_TRUE(boxes.Boxes()[0].contains(QStringLiteral("'/(unclosed/' is not a regular expression"))) << boxes.Boxes()[0].toStdString();
  const auto& lists = form->CurrentSession()->GetReaderLists();
  ASSERT_TRUE(lists);
  EXPECT_TRUE(lists->Dims(u"SPAM2"));
  EXPECT_TRUE(lists->Highlights(u"x", u"42 floor"));
  const QSettings stored(fixture.SettingsPath(), QSettings::IniFormat);
  EXPECT_EQ(stored.value(QStringLiteral("標示名單")).toString(), QStringLiteral("friend\n/^\\d+/"));
  EXPECT_TRUE(form->NewSessionTab()->GetReaderLists()->Dims(u"spam1"));
}

}  // namespace
}  // namespace quill::test
