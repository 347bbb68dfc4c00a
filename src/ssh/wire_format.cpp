#include "ssh/wire_format.h"

namespace quill {

std::span<const uint8_t> SSHWireReader::ReadBytes(size_t count) {
  if (failed_ || count > Remaining()) {
    failed_ = true;
    return {};
  }
  std::span<const uint8_t> field = bytes_.subspan(position_, count);
  position_ += count;
  return field;
}

uint8_t SSHWireReader::ReadByte() {
  std::span<const uint8_t> field = ReadBytes(1);
  return field.empty() ? 0 : field[0];
}

uint32_t SSHWireReader::ReadUInt32() {
  std::span<const uint8_t> field = ReadBytes(4);
  return field.empty() ? 0 : LoadUInt32BE(field.data());
}

std::span<const uint8_t> SSHWireReader::ReadString() {
  uint32_t length = ReadUInt32();
  return ReadBytes(length);
}

bool NameListContains(std::string_view list, std::string_view name) {
  while (true) {
    size_t comma = list.find(',');
    if (list.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace quill
