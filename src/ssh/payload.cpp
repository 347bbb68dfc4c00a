#include "ssh/payload.h"

#include <cstring>

namespace quill {

TSSHPayload::TSSHPayload() : data_(new uint8_t[kCapacity]) {}

void TSSHPayload::StartMessage(uint8_t number) {
  messageType_ = number;
  Reset();
}

void TSSHPayload::Reset() {
  length_ = 0;
  overflowed_ = false;
  reader_ = SSHWireReader(Data());
}

bool TSSHPayload::LoadPacket(std::span<const uint8_t> packet) {
  if (packet.empty() || packet.size() - 1 > kCapacity) return false;
  messageType_ = packet[0];
  length_ = packet.size() - 1;
  overflowed_ = false;
  std::memcpy(data_.get(), packet.data() + 1, length_);
  reader_ = SSHWireReader(Data());
  return true;
}

void TSSHPayload::Wipe() {
  // volatile keeps the compiler from dropping stores to memory read no more.
  volatile uint8_t* bytes = data_.get();
  for (size_t i = 0; i < kCapacity; ++i) bytes[i] = 0;
  Reset();
}

void TSSHPayload::Append(const uint8_t* bytes, size_t count) {
  if (overflowed_ || count > kCapacity - length_) {
    overflowed_ = true;
    return;
  }
  if (count > 0) std::memcpy(data_.get() + length_, bytes, count);
  length_ += count;
  reader_.Extend(Data());
}

void TSSHPayload::PutByte(uint8_t value) { Append(&value, 1); }

void TSSHPayload::PutUInt32(uint32_t value) {
  uint8_t field[4];
  StoreUInt32BE(field, value);
  Append(field, 4);
}

void TSSHPayload::PutString(std::string_view text) {
  PutBuffer({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void TSSHPayload::PutBuffer(std::span<const uint8_t> bytes) {
  if (bytes.size() > kCapacity) {
    overflowed_ = true;
    return;
  }
  PutUInt32(static_cast<uint32_t>(bytes.size()));
  Append(bytes.data(), bytes.size());
}

void TSSHPayload::PutMpint(std::span<const uint8_t> bytes) {
  if (!MpintNeedsLeadingZero(bytes)) {
    PutBuffer(bytes);
    return;
  }
  if (bytes.size() >= kCapacity) {
    overflowed_ = true;
    return;
  }
  PutUInt32(static_cast<uint32_t>(bytes.size() + 1));
  PutByte(0);
  Append(bytes.data(), bytes.size());
}

}  // namespace quill
