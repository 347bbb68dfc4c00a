#pragma once
// The frameless window beside the pointer that shows a link's picture (an animation
// plays) or a short text in its place.
#include <QWidget>
#include <memory>

#include "view/picture.h"

class QBuffer;
class QLabel;
class QMovie;

namespace quill {

// `picture` scaled down (never up) to fit 60% of the screen's width and 80% of its height.
QSize FitOnScreen(QSize picture, const QRect& screen);
// Where a window of `size` goes beside the pointer at `pointer`: below right of it, else
// on the side with room, always inside `screen`.
QPoint BesidePointer(QPoint pointer, QSize size, const QRect& screen);

class PicturePopup : public QWidget {
  Q_OBJECT

 public:
  explicit PicturePopup(QWidget* parent);

  // Shown beside the pointer at `pointer` (global coordinates).
  void ShowText(const QString& text, QPoint pointer);
  void ShowPicture(std::shared_ptr<const Picture> picture, QPoint pointer);
  QString Text() const;
  // The animation playing, if any.
  const QMovie* Movie() const { return movie_; }

 private:
  void StopMovie();
  void Place(QPoint pointer);

  QLabel* label_;
  QMovie* movie_ = nullptr;
  QBuffer* movieData_ = nullptr;
  std::shared_ptr<const Picture> picture_;
};

}  // namespace quill
