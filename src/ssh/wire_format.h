#pragma once
// SSH-2 wire encodings (RFC 4251): big-endian uint32, length-prefixed strings,
// and a bounds-checked reader over received bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quill {

inline void StoreUInt32BE(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value >> 24);
  out[1] = static_cast<uint8_t>(value >> 16);
  out[2] = static_cast<uint8_t>(value >> 8);
  out[3] = static_cast<uint8_t>(value);
}

inline uint32_t LoadUInt32BE(const uint8_t* in) {
  return (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | in[3];
}

// An mpint whose magnitude has its top bit set is sent with a 0x00 in front, so
// that it does not read as negative.
inline bool MpintNeedsLeadingZero(std::span<const uint8_t> magnitude) {
  return !magnitude.empty() && (magnitude[0] & 0x80) != 0;
}

inline std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads fields front to back. A field that runs past the end marks the reader
// failed; from then on every read yields zero or an empty run, so a parser can
// read all its fields and check Failed() once.
class SSHWireReader {
 public:
  SSHWireReader() = default;
  explicit SSHWireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  // The same buffer after more bytes were appended; the position stays.
  void Extend(std::span<const uint8_t> longer) { bytes_ = longer; }

  uint8_t ReadByte();
  bool ReadBoolean() { return ReadByte() != 0; }
  uint32_t ReadUInt32();
  // A uint32 length and that many bytes; the bytes stay in the reader's buffer.
  std::span<const uint8_t> ReadString();
  // count raw bytes.
  std::span<const uint8_t> ReadBytes(size_t count);

  bool Failed() const { return failed_; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool failed_ = false;
};

// True when the comma-separated name-list holds exactly this name.
bool NameListContains(std::string_view list, std::string_view name);

}  // namespace quill
