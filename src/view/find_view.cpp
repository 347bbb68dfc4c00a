// The widget's part of a find: the marks it paints and the window it moves.
#include "view/quillmere_telnet.h"

namespace quill {

void TQuillmereTelnet::ShowFound(MatchCursor found, bool scroll) {
  found_ = std::move(found);
  Terminal& term = session_->Core().Term();
  if (scroll && found_.Current() >= 0) term.View().ShowRingLine(found_.Matches()[size_t(found_.Current())].ringLine, term.FRows);
  update();
}

void TQuillmereTelnet::EndFind() {
  found_ = MatchCursor();
  session_->Core().Term().View().ResetToLive();
  update();
}

}  // namespace quill
