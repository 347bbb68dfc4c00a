#pragma once
// TSSHPayload: one SSH-2 message payload, the message number kept apart from
// the data that follows it. The buffer is allocated once and never grows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "ssh/wire_format.h"

namespace quill {

class TSSHPayload {
 public:
  static constexpr size_t kCapacity = 131072;

  TSSHPayload();

  // Data length and read position to 0, message number to number.
  void StartMessage(uint8_t number);
  // Data length and read position to 0; the message number stays.
  void Reset();
  uint8_t MessageType() const { return messageType_; }
  size_t DataLength() const { return length_; }
  // The data bytes after the message number.
  std::span<const uint8_t> Data() const { return {data_.get(), length_}; }
  // Message number := packet[0], data := the rest; read position 0. Refuses
  // (returns false) an empty run or one larger than the buffer.
  bool LoadPacket(std::span<const uint8_t> packet);
  // Overwrites the data with zeros (after a message that carried a secret).
  void Wipe();

  // Writers append at the data length. A write that does not fit is dropped and
  // marks the payload overflowed until the next StartMessage or Reset.
  void PutByte(uint8_t value);
  void PutBoolean(bool value) { PutByte(value ? 1 : 0); }
  void PutUInt32(uint32_t value);
  // uint32 length and the bytes; a name-list is written the same way.
  void PutString(std::string_view text);
  void PutBuffer(std::span<const uint8_t> bytes);
  // bytes: a big-endian magnitude without leading zero bytes.
  void PutMpint(std::span<const uint8_t> bytes);
  bool Overflowed() const { return overflowed_; }

  // Readers advance the read position and never read past the data; a field
  // that runs past it marks the payload's reading failed (see SSHWireReader).
  uint8_t GetByte() { return reader_.ReadByte(); }
  bool GetBoolean() { return reader_.ReadBoolean(); }
  uint32_t GetUInt32() { return reader_.ReadUInt32(); }
  // A string (or mpint, as sent, a leading 0x00 included) as a view into the
  // data; valid until the payload is loaded or written again.
  std::span<const uint8_t> GetString() { return reader_.ReadString(); }
  size_t ReadPosition() const { return reader_.Position(); }
  bool ReadFailed() const { return reader_.Failed(); }

 private:
  void Append(const uint8_t* bytes, size_t count);

  size_t length_ = 0;
  uint8_t messageType_ = 0;
  bool overflowed_ = false;
  std::unique_ptr<uint8_t[]> data_;
  SSHWireReader reader_;
};

}  // namespace quill
