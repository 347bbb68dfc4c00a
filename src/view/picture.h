#pragma once
// A picture fetched for a link's preview, decoded.
#include <QByteArray>
#include <QImage>

namespace quill {

struct Picture {
  QImage still;          // the picture, or an animation's first frame
  QByteArray animation;  // an animation's file, played frame by frame; empty for a still

  // What keeping it costs: the decoded pixels, and an animation's file.
  qint64 Bytes() const { return qint64(still.sizeInBytes()) + animation.size(); }
};

}  // namespace quill
