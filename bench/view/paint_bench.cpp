// Painting one full 80 x 24 screen of dense colour Big5 text into an image: the widget's
// painter ("view/": cached cell pictures copied into a row buffer, one image draw per
// row) against the plain one-text-call-per-cell painter ("per_cell/"), in the same run;
// "view_first_frame/" is the widget's painter starting with no cell pictures. Screens: the files named on the
// command line (Big5 BBS screens, LF or CR LF line ends), else a generated one.
//
//   bench_view [--benchmark_repetitions=N] [SCREEN.big5 ...]
//
// Reports the median time per frame of each painter.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "per_cell_painter.h"
#include "session/session.h"
#include "view/screen_image.h"
#include "view/screen_painter.h"

namespace {

using quill::TelnetSession;

// Every cell its own colours, double-byte text throughout, now and then a colour change
// between the two bytes of a character, as BBS art has them.
QByteArray DenseColourScreen() {
  std::mt19937 rng(20261215);
  QByteArray bytes = "\x1b[2J\x1b[H";
  for (int row = 0; row < 24; ++row) {
    bytes += "\x1b[" + QByteArray::number(row + 1) + ";1H";
    for (int k = 0; k < 40; ++k) {
      bytes += "\x1b[" + QByteArray::number(rng() % 2) + ";3" + QByteArray::number(rng() % 8) + ";4" +
               QByteArray::number(rng() % 8) + "m";
      bytes += char(0xA4 + rng() % 0x22);
      if (rng() % 8 == 0) bytes += "\x1b[3" + QByteArray::number(rng() % 8) + "m";
      bytes += char(0x40 + rng() % 0x3F);
    }
  }
  return bytes;
}

QByteArray ScreenFile(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "bench_view: cannot read %s\n", path);
    std::exit(2);
  }
  QByteArray bytes = file.readAll();
  bytes.replace("\r\n", "\n");
  bytes.replace("\n", "\r\n");
  return bytes;
}

struct Screen {
  std::string name;
  std::unique_ptr<TelnetSession> session = std::make_unique<TelnetSession>();
};

// ratio: device pixels per logical pixel, as on a high-density screen.
void PaintView(benchmark::State& state, const Screen& screen, double ratio) {
  const quill::Terminal& term = screen.session->Term();
  quill::ScreenPainter painter(quill::RenderFontFor(quill::DefaultSessionFont()), 0, ratio);
  const quill::CellMetrics& m = painter.Metrics();
  QImage image(int(80 * m.width * ratio), int(24 * m.height * ratio), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  for (auto _ : state) {
    QPainter p(&image);
    for (int row = 0; row < 24; ++row) painter.PaintRow(p, term, {}, false, row);
  }
}

// The first frame after a font change: a new painter whose cell pictures are all drawn.
void PaintViewCold(benchmark::State& state, const Screen& screen) {
  const quill::Terminal& term = screen.session->Term();
  const QFont font = quill::RenderFontFor(quill::DefaultSessionFont());
  for (auto _ : state) {
    quill::ScreenPainter painter(font, 0);
    const quill::CellMetrics& m = painter.Metrics();
    QImage image(80 * m.width, 24 * m.height, QImage::Format_RGB32);
    QPainter p(&image);
    for (int row = 0; row < 24; ++row) painter.PaintRow(p, term, {}, false, row);
  }
}

void PaintPerCell(benchmark::State& state, const Screen& screen) {
  const quill::Terminal& term = screen.session->Term();
  const QFont font = quill::RenderFontFor(quill::DefaultSessionFont());
  const quill::CellMetrics m = quill::ScreenPainter(font, 0).Metrics();
  QImage image(80 * m.width, 24 * m.height, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    quill::bench::PaintPerCell(p, term, font, m);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int qtArgc = 3;
  char arg0[] = "bench_view", arg1[] = "-platform", arg2[] = "offscreen";
  char* qtArgv[] = {arg0, arg1, arg2, nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  benchmark::Initialize(&argc, argv);
  std::vector<Screen> screens;
  const auto add = [&](std::string name, const QByteArray& bytes) {
    Screen& s = screens.emplace_back();
    s.name = std::move(name);
    s.session->Core().Receive(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
  };
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    add(path.substr(path.find_last_of('/') + 1), ScreenFile(argv[i]));
  }
  if (screens.empty()) add("generated-dense-colour", DenseColourScreen());
  for (const Screen& s : screens) {
    benchmark::RegisterBenchmark(("view/" + s.name).c_str(), PaintView, std::cref(s), 1.0)->Unit(benchmark::kMicrosecond);
    for (const double ratio : {1.5, 2.0})
      benchmark::RegisterBenchmark(("view_x" + QByteArray::number(ratio).toStdString() + "/" + s.name).c_str(), PaintView,
                                   std::cref(s), ratio)
          ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("view_first_frame/" + s.name).c_str(), PaintViewCold, std::cref(s))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("per_cell/" + s.name).c_str(), PaintPerCell, std::cref(s))
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
