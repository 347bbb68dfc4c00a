#pragma once
// Byte helpers for the SSH client: XOR of two runs and hex text to bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quill {

// destination := destination XOR source, count bytes.
void XorBytes(std::uint8_t* destination, const std::uint8_t* source, std::size_t count);

// Zero-fills size bytes of destination, then stores one byte per pair of hex
// digits of text (other characters skipped; a lone last digit is a byte of its
// own) for min(digit count, size) positions. Returns false when the digits run
// out before that many positions were filled.
bool HexToBytes(std::string_view text, std::uint8_t* destination, std::size_t size);

}  // namespace quill
