// The picture fetcher against a loopback HTTP server of the test's own
// (picture_server.py), and the cache's byte budget.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMovie>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_test_support.h"
#include "view/picture_cache.h"
#include "view/picture_fetcher.h"

namespace quill::test {
namespace {

using namespace std::chrono_literals;

// Two 1x1 frames, white then black, looping: the smallest animated GIF.
const QByteArray kAnimatedGif = QByteArray::fromHex(
    "474946383961010001008000" "00ffffff000000"       // header, screen, two colours
    "21ff0b4e45545343415045322e300301000000"          // loop for ever
    "21f904040a0000002c000000000100010000" "0202440100"   // frame 1: colour 0
    "21f904040a0000002c000000000100010000" "02024c0100"   // frame 2: colour 1
    "3b");

class PictureFetch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(dir_->filePath("red.png"));
    QFile gif(dir_->filePath("anim.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(kAnimatedGif);
    gif.close();
    QFile text(dir_->filePath("page.html"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("<html>not a picture</html>");
    text.close();
    server_ = new QProcess;
    server_->start("python3", {QM_PICTURE_SERVER, dir_->path()});
    ASSERT_TRUE(server_->waitForReadyRead(10000)) << "picture_server.py did not start";
    port_ = server_->readLine().trimmed().toInt();
  }
  static void TearDownTestSuite() {
    server_->kill();  // by its process id
    server_->waitForFinished();
    delete server_;
    delete dir_;
  }

  struct Result {
    std::shared_ptr<const Picture> picture;
    QString reason;
  };

  static Result Fetch(const QString& path, FetchLimits limits = {}) {
    PictureFetcher fetcher(limits);
    Result result;
    bool done = false;
    QObject::connect(&fetcher, &PictureFetcher::Fetched, [&](const QUrl&, std::shared_ptr<const Picture> p) {
      result.picture = std::move(p);
      done = true;
    });
    QObject::connect(&fetcher, &PictureFetcher::Failed, [&](const QUrl&, const QString& reason) {
      result.reason = reason;
      done = true;
    });
    fetcher.Fetch(Url(path));
    EXPECT_TRUE(WaitFor([&] { return done; }, 15000)) << path.toStdString();
    return result;
  }
  static QUrl Url(const QString& path) { return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path)); }

  static inline QTemporaryDir* dir_ = nullptr;
  static inline QProcess* server_ = nullptr;
  static inline int port_ = 0;
};

TEST_F(PictureFetch, PicturesDirectAndRedirected) {
  for (const QString path : {"/red.png", "/redirect?to=/red.png", "/redirect?to=/redirect%3Fto%3D/red.png"}) {
    const Result result = Fetch(path);
    ASSERT_TRUE(result.picture) << path.toStdString() << ": " << result.reason.toStdString();
    EXPECT_EQ(result.picture->still.size(), QSize(40, 30));
    EXPECT_EQ(result.picture->still.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(result.picture->animation.isEmpty());
  }
}

TEST_F(PictureFetch, AnimatedGifKeepsItsFrames) {
  const Result result = Fetch("/anim.gif");
  ASSERT_TRUE(result.picture) << result.reason.toStdString();
  EXPECT_EQ(result.picture->still.pixelColor(0, 0), QColor(Qt::white));
  // What the popup's QMovie plays.
  QBuffer data;
  data.setData(result.picture->animation);
  QMovie movie(&data);
  EXPECT_EQ(movie.frameCount(), 2);
  ASSERT_TRUE(movie.jumpToNextFrame());
  ASSERT_TRUE(movie.jumpToNextFrame());
  EXPECT_EQ(movie.currentFrameNumber(), 1);
  EXPECT_EQ(movie.currentImage().pixelColor(0, 0), QColor(Qt::black));
}

TEST_F(PictureFetch, FailuresAreShortTexts) {
  FetchLimits quick;
  quick.timeout = 300ms;
  FetchLimits oneRedirect;
  oneRedirect.maxRedirects = 1;
  const struct {
    QString path;
    FetchLimits limits;
    QString reason;
  } cases[] = {
      {"/page.html", {}, "Not a picture"},
      {"/big-length", {}, "Too large (over 20 MB)"},
      {"/big-stream", {}, "Too large (over 20 MB)"},
      {"/redirect?to=/big-length", {}, "Too large (over 20 MB)"},
      {"/slow", quick, "Timed out"},
      {"/missing.png", {}, "HTTP 404 File not found"},
  };
  for (const auto& c : cases) {
    const Result result = Fetch(c.path, c.limits);
    EXPECT_FALSE(result.picture) << c.path.toStdString();
    EXPECT_EQ(result.reason, c.reason) << c.path.toStdString();
  }
  // Redirects beyond the limit are refused; the text is the toolkit's.
  const Result tooMany = Fetch("/redirect?to=/redirect%3Fto%3D/red.png", oneRedirect);
  EXPECT_FALSE(tooMany.picture);
  EXPECT_FALSE(tooMany.reason.isEmpty());
}

TEST_F(PictureFetch, ANewFetchDropsTheOldOne) {
  PictureFetcher fetcher;
  QStringList reported;
  QObject::connect(&fetcher, &PictureFetcher::Fetched,
                   [&](const QUrl& url, std::shared_ptr<const Picture>) { reported << url.path(); });
  QObject::connect(&fetcher, &PictureFetcher::Failed, [&](const QUrl& url, const QString&) { reported << url.path(); });
  fetcher.Fetch(Url("/slow"));
  fetcher.Fetch(Url("/red.png"));
  EXPECT_TRUE(WaitFor([&] { return !reported.isEmpty(); }));
  RunEvents(200);
  EXPECT_EQ(reported, QStringList{"/red.png"});
}

TEST(PictureCacheBudget, LeastRecentlyUsedGoFirst) {
  const auto picture = [](int side) {
    auto p = std::make_shared<Picture>();
    p->still = QImage(side, side, QImage::Format_ARGB32);  // side * side * 4 bytes
    return p;
  };
  PictureCache cache(3 * 100 * 4);
  cache.Insert("a", picture(10));
  cache.Insert("b", picture(10));
  cache.Insert("c", picture(10));
  EXPECT_EQ(cache.Bytes(), 1200);
  EXPECT_TRUE(cache.Find("a"));  // now b is the least recently used
  cache.Insert("d", picture(10));
  EXPECT_FALSE(cache.Find("b"));
  for (const char* kept : {"a", "c", "d"}) EXPECT_TRUE(cache.Find(kept)) << kept;
  cache.Insert("wide", picture(14));  // 784 bytes: two must go
  EXPECT_EQ(cache.Bytes(), 784 + 400);
  EXPECT_TRUE(cache.Find("d"));
  cache.Insert("huge", picture(20));  // over the whole budget: not kept, nothing dropped
  EXPECT_FALSE(cache.Find("huge"));
  EXPECT_EQ(cache.Bytes(), 784 + 400);
  cache.Insert("d", picture(5));  // replaced, counted once
  EXPECT_EQ(cache.Bytes(), 784 + 100);
}

}  // namespace
}  // namespace quill::test
