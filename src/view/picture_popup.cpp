#include "view/picture_popup.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace quill {

namespace {

constexpr int kGap = 16;  // between the pointer and the window

QRect ScreenRect(QPoint pointer) {
  const QScreen* screen = QGuiApplication::screenAt(pointer);
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int Beside(int pointer, int size, int first, int length) {
  int at = pointer + kGap;
  if (at + size > first + length) at = pointer - kGap - size;
  return std::clamp(at, first, std::max(first, first + length - size));
}

}  // namespace

QSize FitOnScreen(QSize picture, const QRect& screen) {
  const QSize bounds(screen.width() * 6 / 10, screen.height() * 8 / 10);
  if (picture.width() <= bounds.width() && picture.height() <= bounds.height()) return picture;
  return picture.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QPoint BesidePointer(QPoint pointer, QSize size, const QRect& screen) {
  return {Beside(pointer.x(), size.width(), screen.left(), screen.width()),
          Beside(pointer.y(), size.height(), screen.top(), screen.height())};
}

PicturePopup::PicturePopup(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), label_(new QLabel(this)) {
  setWindowTitle(tr("Picture Preview"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(label_);
  label_->setAlignment(Qt::AlignCenter);
  label_->setMargin(0);
  setStyleSheet(QStringLiteral("PicturePopup, QLabel { background: #202020; color: #e0e0e0; }"));
}

void PicturePopup::StopMovie() {
  label_->setMovie(nullptr);
  delete std::exchange(movie_, nullptr);
  delete std::exchange(movieData_, nullptr);
}

void PicturePopup::ShowText(const QString& text, QPoint pointer) {
  StopMovie();
  picture_.reset();
  label_->setMargin(6);
  label_->setText(text);
  Place(pointer);
}

void PicturePopup::ShowPicture(std::shared_ptr<const Picture> picture, QPoint pointer) {
  StopMovie();
  picture_ = std::move(picture);
  label_->setMargin(0);
  const QSize size = FitOnScreen(picture_->still.size(), ScreenRect(pointer));
  if (picture_->animation.isEmpty()) {
    label_->setPixmap(QPixmap::fromImage(picture_->still.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  } else {
    movieData_ = new QBuffer(this);
    movieData_->setData(picture_->animation);
    movie_ = new QMovie(movieData_, QByteArray(), this);
    movie_->setScaledSize(size);
    label_->setMovie(movie_);
    movie_->start();
  }
  Place(pointer);
}

QString PicturePopup::Text() const { return label_->text(); }

void PicturePopup::Place(QPoint pointer) {
  adjustSize();
  move(BesidePointer(pointer, size(), ScreenRect(pointer)));
  show();
  raise();
}

}  // namespace quill
