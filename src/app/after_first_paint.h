#pragma once
// Work the first screen does not need, run once every shown window has had its first
// paint: on a machine of few processors it would otherwise compete with that paint.
#include <functional>

namespace quill {

// Runs work on the event loop once no shown window waits for its first paint (at once
// when none is shown; after a second at the latest, for a window never exposed).
void RunAfterFirstPaint(std::function<void()> work);

}  // namespace quill
