// The Qt floor of the latency benchmark: a bare Qt Widgets window that shows the blue
// band and fills a blue cell on each key press, painted as soon as Qt can (no network,
// no terminal, no text). What xpixels latency measures of it is the least any Qt
// program can show a key in here, as `xpixels reference` is for a bare X client.
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace {

class Reference final : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.fillRect(QRect(0, 0, width(), 16), QColor(0, 0, 0xC0));
    for (int cell = 0; cell < cells_; ++cell) p.fillRect(QRect(8 * (cell % 80), 40, 8, 16), QColor(0, 0, 0xC0));
  }
  void keyPressEvent(QKeyEvent*) override {
    ++cells_;
    repaint(QRect(8 * ((cells_ - 1) % 80), 40, 8, 16));  // at once, not at the next event-loop turn
  }

 private:
  int cells_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Reference window;
  window.resize(640, 400);
  window.show();
  return QApplication::exec();
}
