#pragma once
// The buffer dump: a diagnostic file with the colours and lead bytes of the first
// FRows ring lines, as stored (not following the scroll origin).
#include <string>

#include "terminal/terminal.h"

namespace quill {

// Creates or truncates path and writes the dump. Throws std::system_error on failure.
void WriteBufferDump(const Terminal& terminal, const std::string& path);

}  // namespace quill
