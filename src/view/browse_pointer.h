#pragma once
// The pointer shapes of mouse browsing: each tells what a click there does.
#include <QCursor>

#include "bbs/click_action.h"

namespace quill {

// The hand for an item or "press any key", arrows for back and paging; the default
// pointer for None.
QCursor BrowseCursor(BrowsePointer pointer);

}  // namespace quill
