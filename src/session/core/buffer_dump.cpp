#include "session/core/buffer_dump.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace quill {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, uint8_t value) {
  out += kHexDigits[value >> 4];
  out += kHexDigits[value & 15];
}

std::string DumpText(const Terminal& terminal) {
  std::string out;
  for (int line = 0; line < terminal.FRows; ++line) {
    for (int col = 0; col < terminal.FCols; ++col) {
      const uint8_t colour = terminal.Cell(line, col).attr.colour;
      AppendHex(out, colour & 15);
      AppendHex(out, colour >> 4);
      out += ' ';
    }
    out += "\r\n";
  }
  out += "\r\n\r\n";
  for (int line = 0; line < terminal.FRows; ++line) {
    for (int col = 0; col < terminal.FCols; ++col) {
      AppendHex(out, terminal.Cell(line, col).ch.lead);
      out += ' ';
    }
    for (int col = 0; col < terminal.FCols; ++col) out += char(terminal.Cell(line, col).ch.lead);
    out += "\r\n";
  }
  return out;
}

}  // namespace

void WriteBufferDump(const Terminal& terminal, const std::string& path) {
  const std::string text = DumpText(terminal);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::system_error(errno, std::generic_category(), path);
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() || std::fflush(file.get()) != 0)
    throw std::system_error(errno, std::generic_category(), path);
}

}  // namespace quill
