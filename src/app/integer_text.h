#pragma once
// Numbers kept as text (settings values, the port of a host entry) are read the way
// the program has always read them: leading blanks, an optional sign, then decimal
// digits or a hexadecimal number after "$" or "0x". Anything else is not a number.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace quill {

std::optional<int32_t> ReadInteger(QStringView text);

// Removes every character up to and including the space from both ends (control
// characters too, but not the ideographic space a Chinese input method types).
QString TrimBlanks(QStringView text);

}  // namespace quill
