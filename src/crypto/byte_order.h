#pragma once
// Word loads, stores and rotations shared by the hashes and the cipher.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quill::byte_order {

constexpr std::uint32_t Rotl(std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }
constexpr std::uint32_t Rotr(std::uint32_t v, int n) { return (v >> n) | (v << (32 - n)); }

inline std::uint32_t LoadBigEndian32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

inline void StoreBigEndian32(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v >> 24);
  out[1] = static_cast<std::uint8_t>(v >> 16);
  out[2] = static_cast<std::uint8_t>(v >> 8);
  out[3] = static_cast<std::uint8_t>(v);
}

inline std::uint32_t LoadLittleEndian32(const std::uint8_t* p) {
  return p[0] | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
         (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void StoreLittleEndian32(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v);
  out[1] = static_cast<std::uint8_t>(v >> 8);
  out[2] = static_cast<std::uint8_t>(v >> 16);
  out[3] = static_cast<std::uint8_t>(v >> 24);
}

// Adds count bytes to a message length in bits kept as two 32-bit halves.
inline void AddBitLength(std::uint32_t& high, std::uint32_t& low, std::size_t count) {
  std::uint64_t bits = (static_cast<std::uint64_t>(high) << 32) | low;
  bits += static_cast<std::uint64_t>(count) << 3;
  high = static_cast<std::uint32_t>(bits >> 32);
  low = static_cast<std::uint32_t>(bits);
}

// Feeds data to a 64-byte block hash: fills the partial block in buffer,
// hands whole blocks to process(blocks, count) straight from data, and keeps
// the rest. Returns the new number of buffered bytes. A processed buffer is
// cleared so no message bytes linger in the context.
template <typename ProcessBlocks>
std::size_t FeedBlocks(std::uint8_t (&buffer)[64], std::size_t buffered, const std::uint8_t* data,
                       std::size_t count, ProcessBlocks process) {
  if (buffered > 0) {
    std::size_t take = 64 - buffered;
    if (take > count) take = count;
    std::memcpy(buffer + buffered, data, take);
    buffered += take;
    data += take;
    count -= take;
    if (buffered < 64) return buffered;
    process(buffer, 1);
    std::memset(buffer, 0, 64);
  }
  std::size_t blocks = count / 64;
  if (blocks > 0) process(data, blocks);
  std::size_t rest = count - blocks * 64;
  if (rest > 0) std::memcpy(buffer, data + blocks * 64, rest);
  return rest;
}

}  // namespace quill::byte_order
