// Terminal > Scale to Window: the font follows the window's size, the terminal centred;
// off again, the window fits the font the user had. The choice is kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTabWidget>

#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

// The terminal's size with the same font one pixel larger.
QSize OnePixelLarger(const TQuillmereTelnet& session) {
  TQuillmereTelnet probe;
  QFont font = session.font();
  font.setPixelSize(font.pixelSize() + 1);
  probe.setFont(font);
  return probe.size();
}

TEST(ScaleToWindowItem, TheFontFillsTheWindowCentredAndTurningItOffFitsTheWindowAgain) {
  FormFixture fixture;
  auto form = fixture.MakeForm();
  form->show();
  TQuillmereTelnet* session = form->FirstSession();
  const QFont userFont = session->font();
  const QSize fitted = form->size();
  ASSERT_FALSE(form->miTermScaleToWindow->isChecked());

  form->miTermScaleToWindow->trigger();
  EXPECT_EQ(QSettings(fixture.SettingsPath(), QSettings::IniFormat).value(QStringLiteral("縮放至視窗")).toString(), "1");
  EXPECT_FALSE(form->miTermZoomIn->isEnabled());
  int lastPixels = 0;
  for (const QSize window : {QSize(700, 480), QSize(1200, 800), QSize(1900, 1000)}) {
    SCOPED_TRACE(testing::Message() << window.width() << " x " << window.height());
    form->resize(window);
    ASSERT_TRUE(WaitFor([&] { return form->size() == window; }));
    QApplication::processEvents();
    const QWidget* page = session->parentWidget();
    const QRect terminal = session->geometry();
    EXPECT_TRUE(page->rect().contains(terminal));
    EXPECT_LE(std::abs(terminal.left() - (page->width() - terminal.right() - 1)), 1) << "centred across";
    EXPECT_LE(std::abs(terminal.top() - (page->height() - terminal.bottom() - 1)), 1) << "centred down";
    const QSize larger = OnePixelLarger(*session);
    EXPECT_TRUE(larger.width() > page->width() - 2 || larger.height() > page->height() - 2) << "a larger font fits";
    EXPECT_GT(session->font().pixelSize(), lastPixels);
    lastPixels = session->font().pixelSize();
  }

  form->miTermScaleToWindow->trigger();
  QApplication::processEvents();
  EXPECT_EQ(session->font(), userFont);
  EXPECT_EQ(form->size(), fitted);
  EXPECT_TRUE(form->miTermZoomIn->isEnabled());
}

TEST(ScaleToWindowItem, IsOffByDefaultAndTheChoiceIsKept) {
  FormFixture fixture;
  EXPECT_FALSE(fixture.MakeForm()->miTermScaleToWindow->isChecked());
  fixture.MakeForm()->miTermScaleToWindow->trigger();
  EXPECT_TRUE(fixture.MakeForm()->miTermScaleToWindow->isChecked());
}

}  // namespace
}  // namespace quill::test
