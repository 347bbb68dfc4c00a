#pragma once
#include <cstdint>

namespace quill {

// The caret's shape: two pixel rows under the cell, or the whole cell.
enum class TCaretStyle : uint8_t { csLine, csBlock };

}  // namespace quill
