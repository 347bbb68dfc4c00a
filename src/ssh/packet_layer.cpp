#include "ssh/packet_layer.h"

#include <cstring>
#include <utility>

#include "ssh/wire_format.h"

namespace quill {
namespace {

constexpr size_t kDecryptedSize = 4 + TSSHPacketLayer::kMaxPacketLength + 4;

// The largest payload pads with 4 bytes (131044 is 4 mod 8).
static_assert(4 + TSSHPacketLayer::kMaxOutgoingData + 6 + 4 + TSSHPacketLayer::kMacSize ==
              TSSHPacketLayer::kAssemblySize);

bool SameBytes(const uint8_t* a, const uint8_t* b, size_t count) {
  uint8_t difference = 0;
  for (size_t i = 0; i < count; ++i) difference |= a[i] ^ b[i];
  return difference == 0;
}

}  // namespace

TSSHPacketLayer::TSSHPacketLayer(SSHByteSink sink)
    : sink_(std::move(sink)),
      assembly_(new uint8_t[kAssemblySize]),
      decrypted_(new uint8_t[kDecryptedSize]) {}

void TSSHPacketLayer::SendRaw(const uint8_t* bytes, size_t count) {
  if (sink_) sink_(bytes, count);
}

size_t TSSHPacketLayer::SendPacket() {
  const size_t dataLength = outgoing_.DataLength();
  if (outgoing_.Overflowed() || dataLength > kMaxOutgoingData) return 0;

  // Padding brings the packet, length field included, to a multiple of 8
  // bytes, with at least 4 bytes of padding.
  size_t padding = (8 - (dataLength + 6) % 8) % 8;
  if (padding < 4) padding += 8;
  const size_t packetSize = dataLength + padding + 6;

  uint8_t* framed = assembly_.get();
  StoreUInt32BE(framed, outSeq_);
  StoreUInt32BE(framed + 4, static_cast<uint32_t>(packetSize - 4));
  framed[8] = static_cast<uint8_t>(padding);
  framed[9] = outgoing_.MessageType();
  if (dataLength > 0) std::memcpy(framed + 10, outgoing_.Data().data(), dataLength);
  uint8_t* paddingBytes = framed + 10 + dataLength;
  if (encrypting_) {
    random_.RandomBytes(paddingBytes, padding);
  } else {
    std::memset(paddingBytes, 0, padding);
  }

  size_t sendSize = packetSize;
  if (encrypting_) {
    HmacSha1(framed, packetSize + 4, sendInner_.data(), sendOuter_.data(),
             framed + 4 + packetSize);
    for (size_t offset = 4; offset < 4 + packetSize; offset += kBlockSize) {
      TripleDESCBCBlock(sendCipher_, sendChain_.data(), framed + offset);
      std::memcpy(sendChain_.data(), framed + offset, kBlockSize);
    }
    sendSize += kMacSize;
  }
  ++outSeq_;
  lastFramedSize_ = 4 + sendSize;
  SendRaw(framed + 4, sendSize);
  return sendSize;
}

void TSSHPacketLayer::WipeOutgoing() {
  outgoing_.Wipe();
  volatile uint8_t* framed = assembly_.get();
  for (size_t i = 0; i < lastFramedSize_; ++i) framed[i] = 0;
}

int64_t TSSHPacketLayer::UnpackPacket(const uint8_t* bytes, size_t count) {
  if (count < kBlockSize) return -static_cast<int64_t>(count);
  return encrypting_ ? UnpackEncrypted(bytes, count) : UnpackPlain(bytes, count);
}

bool TSSHPacketLayer::CheckLength(uint32_t packetLength) {
  if ((uint64_t{packetLength} + 4) % kBlockSize != 0) {
    error_ = "Block Size Error When Unpacking";
    return false;
  }
  if (packetLength > kMaxPacketLength) {
    error_ = "Packet Length too large" + std::to_string(packetLength) + " When Unpacking";
    return false;
  }
  return true;
}

bool TSSHPacketLayer::LoadPayload(const uint8_t* packet, uint32_t packetLength) {
  const uint32_t paddingLength = packet[4];
  if (paddingLength + 1 >= packetLength) {
    error_ = "Padding Length Error When Unpacking";
    return false;
  }
  incoming_.LoadPacket({packet + 5, packetLength - paddingLength - 1});
  ++inSeq_;
  return true;
}

int64_t TSSHPacketLayer::UnpackPlain(const uint8_t* bytes, size_t count) {
  const uint32_t packetLength = LoadUInt32BE(bytes);
  if (!CheckLength(packetLength)) return 0;
  const size_t packetSize = size_t{packetLength} + 4;
  if (count < packetSize) return -static_cast<int64_t>(count);
  if (!LoadPayload(bytes, packetLength)) return 0;
  return static_cast<int64_t>(packetSize);
}

int64_t TSSHPacketLayer::UnpackEncrypted(const uint8_t* bytes, size_t count) {
  // The first block tells the length. It is decrypted into the work buffer
  // without moving the chaining value on, so that a packet still incomplete is
  // decrypted afresh when the rest arrives.
  uint8_t* packet = decrypted_.get() + 4;
  std::memcpy(packet, bytes, kBlockSize);
  TripleDESCBCBlock(receiveCipher_, receiveChain_.data(), packet);
  const uint32_t packetLength = LoadUInt32BE(packet);
  if (!CheckLength(packetLength)) return 0;
  const size_t packetSize = size_t{packetLength} + 4;
  if (count < packetSize + kMacSize) return -static_cast<int64_t>(count);

  for (size_t offset = kBlockSize; offset < packetSize; offset += kBlockSize) {
    std::memcpy(packet + offset, bytes + offset, kBlockSize);
    TripleDESCBCBlock(receiveCipher_, bytes + offset - kBlockSize, packet + offset);
  }
  StoreUInt32BE(decrypted_.get(), inSeq_);
  uint8_t mac[kMacSize];
  HmacSha1(decrypted_.get(), packetSize + 4, receiveInner_.data(), receiveOuter_.data(), mac);
  if (!SameBytes(mac, bytes + packetSize, kMacSize)) {
    error_ = "MAC Error When Unpacking";
    return 0;
  }
  std::memcpy(receiveChain_.data(), bytes + packetSize - kBlockSize, kBlockSize);
  if (!LoadPayload(packet, packetLength)) return 0;
  return static_cast<int64_t>(packetSize + kMacSize);
}

void TSSHPacketLayer::InstallKeys(const SSHDirectionKeys& sending,
                                  const SSHDirectionKeys& receiving) {
  const uint8_t* key = sending.cipherKey.data();
  TripleDESInit(sendCipher_, key, key + 8, key + 16, CipherDirection::Encrypting);
  key = receiving.cipherKey.data();
  TripleDESInit(receiveCipher_, key, key + 8, key + 16, CipherDirection::Decrypting);
  sendChain_ = sending.iv;
  receiveChain_ = receiving.iv;
  BuildHmacPads(sending.macKey.data(), sendInner_.data(), sendOuter_.data());
  BuildHmacPads(receiving.macKey.data(), receiveInner_.data(), receiveOuter_.data());
  encrypting_ = true;
}

}  // namespace quill
