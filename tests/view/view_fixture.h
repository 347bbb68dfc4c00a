#pragma once
// A session widget with a chosen font, cells written straight into its screen model,
// and pictures of it as its own painting draws them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <string_view>

#include "qt_test_support.h"
#include "view/quillmere_telnet.h"

namespace quill::test {

inline QFont PixelFont(const QString& family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

class ViewTest : public ::testing::Test {
 protected:
  // Big cells: glyph strokes have solid pixels of their colour.
  static constexpr int kPixels = 32;

  ViewTest() { view.setFont(PixelFont(QStringLiteral("Noto Sans Mono CJK TC"), kPixels)); }

  Terminal& Term() { return view.Session().Core().Term(); }

  void Put(int row, int col, char16_t code, uint8_t colour, uint16_t flags = 0, int32_t kind = ckNarrow,
           uint8_t lead = 0) {
    ScreenCell& cell = Term().Cell(Term().RingIndex(row), col);
    cell.ch = {kind, lead, 0, code};
    cell.attr = {flags, colour};
  }
  // A double-width character over two cells, each half with its own colour byte.
  void PutWide(int row, int col, char16_t code, uint8_t leftColour, uint8_t rightColour, uint16_t leftFlags = 0) {
    Put(row, col, code, leftColour, leftFlags, ckWideLeft);
    Put(row, col + 1, 0, rightColour, 0, ckWideRight);
  }
  // Host output through the session's read path.
  void Feed(std::string_view bytes) {
    view.Session().Core().Receive(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
  }

  // A mouse event at window cell (col, row); a move with a button drags.
  void Mouse(QEvent::Type type, QPoint cell, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF pos(cell.x() * view.CellWidth() + 2, cell.y() * view.CellHeight() + 2);
    const bool pressing = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                          (type == QEvent::MouseMove && button != Qt::NoButton);
    QMouseEvent event(type, pos, view.mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                      pressing ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  }
  void Click(QPoint cell) {
    Mouse(QEvent::MouseButtonPress, cell);
    Mouse(QEvent::MouseButtonRelease, cell);
  }

  QImage Picture() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The pixels of window cell (col, row), counted by colour.
  QRect CellRect(int col, int row, int cells = 1) const {
    return {col * view.CellWidth(), row * view.CellHeight(), cells * view.CellWidth(), view.CellHeight()};
  }
  static int Count(const QImage& image, const QRect& rect, QRgb colour) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  }

  TQuillmereTelnet view;
};

// A widget connected to a loopback host, shown and focused, so that its caret and keys
// work as a user's.
class ConnectedViewTest : public ViewTest {
 protected:
  void SetUp() override {
    view.show();
    view.activateWindow();
    view.setFocus();
    view.Connect(QStringLiteral("127.0.0.1"), host.Port());
    ASSERT_TRUE(host.Accept());
    ASSERT_TRUE(WaitFor([this] { return view.Connected(); }));
    ASSERT_TRUE(WaitFor([this] { return view.hasFocus(); }));
  }

  LoopbackHost host;
};

}  // namespace quill::test
