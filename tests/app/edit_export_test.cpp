// Edit > Export Screen... and Copy with Colours on the window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QSettings>
#include <gtest/gtest.h>

#include "export/ansi_screen.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

void Feed(TQuillmereTelnet& view, std::string_view bytes) {
  view.Session().Core().Receive(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
}

constexpr std::string_view kPage = "\x1b[1;33;41m\xa4\xa4\xa4\xe5\x1b[m <b>";  // 中文 in Big5, then "<b>"

TEST(EditExport, CopyWithColoursWritesEscAsTheSettingsKey) {
  const struct {
    const char* setting;  // nullptr: none stored
    QString expected;
  } cases[] = {
      {nullptr, QStringLiteral("\x15[1;33;41m中文\x15[0m <b>")},
      {"\\e", QStringLiteral("\x1b[1;33;41m中文\x1b[0m <b>")},
  };
  for (const auto& c : cases) {
    FormFixture fixture;
    if (c.setting) QSettings(fixture.SettingsPath(), QSettings::IniFormat).setValue(QStringLiteral("色彩跳脫鍵"), c.setting);
    auto form = fixture.MakeForm();
    Feed(*form->CurrentSession(), kPage);
    form->CurrentSession()->SelectAll();
    form->findChild<QAction*>(QStringLiteral("miEditCopyColours"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected + QStringLiteral("\r\n").repeated(23));
  }
}

TEST(EditExport, ExportScreenWritesTheFormatItsNameAsks) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  TQuillmereTelnet& view = *form->CurrentSession();
  Feed(view, kPage);
  const auto exportAs = [&](const QString& name) {
    const QString path = fixture.folder.filePath(name);
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_TRUE(dialog);
      dialog->selectFile(path);
      static_cast<QDialog*>(dialog)->accept();
    });
    form->findChild<QAction*>(QStringLiteral("miEditExport"))->trigger();
    return path;
  };
  QFile ans(exportAs(QStringLiteral("screen.ans")));
  ASSERT_TRUE(ans.open(QIODevice::ReadOnly));
  EXPECT_EQ(ans.readAll().toStdString(), ScreenAnsi(view.Session().Term()));
  QFile page(exportAs(QStringLiteral("screen.html")));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(page.readAll());
  EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
  EXPECT_TRUE(html.contains(QStringLiteral("中文</span>"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;")));
  const QImage picture(exportAs(QStringLiteral("screen.png")));
  EXPECT_EQ(picture.size(), QSize(80 * view.CellWidth(), 24 * view.CellHeight()));
}

}  // namespace
}  // namespace quill::test
