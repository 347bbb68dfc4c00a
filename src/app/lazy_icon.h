#pragma once
// An icon made the first time it is drawn or measured: for icons every window makes and
// seldom shows (the menu bar's overflow arrow), whose pictures would otherwise be read
// before the window's first paint.
#include <QIcon>
#include <functional>

namespace quill {

QIcon LazyIcon(std::function<QIcon()> make);

}  // namespace quill
