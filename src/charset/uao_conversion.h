#pragma once
// Big5-UAO: the UAO 2.50 tables where they have an answer, code page 950 elsewhere.
#include <cstdint>
#include <string>
#include <string_view>

namespace quill::charset {

// Unicode of a pair of the Big5 grid by the UAO table; 0 for a pair outside the grid.
char16_t UaoDecodePair(uint8_t lead, uint8_t trail);
// The UAO code of a character (one byte when below 0x100); 0 when UAO lacks it.
uint16_t UaoEncodeChar(char16_t ch);

// CodePageToWide and WideToCodePage for kCodePageBig5UAO. Pairs of the grid and the
// characters the table holds go by the table; ASCII is itself; every other byte or
// character goes through code page 950, so it decodes and encodes as in a Big5 session.
std::u16string UaoToWide(std::string_view bytes);
std::string WideToUao(const char16_t* text, int count);

}  // namespace quill::charset
