#include "ssh/packet_layer.h"

#include <cstring>
#include <utility>

#include "ssh/wire_format.h"

namespace quill {
namespace {

// The largest payload fits a packet of the largest length under any transform.
static_assert(TSSHPacketLayer::kMaxOutgoingData + 6 + 4 + SSHPacketTransform::kMaxBlockSize <=
              TSSHPacketLayer::kMaxPacketLength + 4);

SSHTransformKeys LegacyKeys(const SSHDirectionKeys& keys) {
  SSHTransformKeys out;
  out.cipher = "3des-cbc";
  out.mac = "hmac-sha1";
  out.iv = SecretBytes(keys.iv);
  out.key = SecretBytes(keys.cipherKey);
  out.macKey = SecretBytes(keys.macKey);
  return out;
}

}  // namespace

TSSHPacketLayer::TSSHPacketLayer(SSHByteSink sink)
    : sink_(std::move(sink)),
      send_(MakePacketTransform({}, true)),
      receive_(MakePacketTransform({}, false)),
      assembly_(new uint8_t[kAssemblySize]),
      decrypted_(new uint8_t[kAssemblySize]) {}

void TSSHPacketLayer::SendRaw(const uint8_t* bytes, size_t count) {
  if (sink_) sink_(bytes, count);
}

size_t TSSHPacketLayer::SendPacket() {
  const size_t dataLength = outgoing_.DataLength();
  if (outgoing_.Overflowed() || dataLength > kMaxOutgoingData) return 0;

  // Padding brings the packet (the length field too, unless the transform
  // keeps it apart) to whole blocks, with at least 4 bytes of padding.
  const size_t block = send_->BlockSize();
  const size_t covered = dataLength + 6 - (send_->LengthApart() ? 4 : 0);
  size_t padding = (block - covered % block) % block;
  if (padding < 4) padding += block;
  const size_t packetSize = dataLength + padding + 6;

  uint8_t* framed = assembly_.get();
  StoreUInt32BE(framed, outSeq_);
  StoreUInt32BE(framed + 4, static_cast<uint32_t>(packetSize - 4));
  framed[8] = static_cast<uint8_t>(padding);
  framed[9] = outgoing_.MessageType();
  if (dataLength > 0) std::memcpy(framed + 10, outgoing_.Data().data(), dataLength);
  uint8_t* paddingBytes = framed + 10 + dataLength;
  if (send_->Encrypts()) {
    random_.RandomBytes(paddingBytes, padding);
  } else {
    std::memset(paddingBytes, 0, padding);
  }
  send_->Seal(framed, packetSize);
  const size_t sendSize = packetSize + send_->TagSize();
  ++outSeq_;
  lastFramedSize_ = 4 + sendSize;
  SendRaw(framed + 4, sendSize);
  return sendSize;
}

void TSSHPacketLayer::WipeOutgoing() {
  outgoing_.Wipe();
  WipeBytes(assembly_.get(), lastFramedSize_);
}

bool TSSHPacketLayer::CheckLength(uint32_t packetLength) {
  const uint64_t covered = uint64_t{packetLength} + (receive_->LengthApart() ? 0 : 4);
  if (covered % receive_->BlockSize() != 0) {
    error_ = "Block Size Error When Unpacking";
    return false;
  }
  if (packetLength > kMaxPacketLength) {
    error_ = "Packet Length too large" + std::to_string(packetLength) + " When Unpacking";
    return false;
  }
  return true;
}

int64_t TSSHPacketLayer::UnpackPacket(const uint8_t* bytes, size_t count) {
  const size_t head = receive_->LengthBytes();
  if (count < head) return -static_cast<int64_t>(count);
  uint8_t* framed = decrypted_.get();
  // The first bytes are decoded once; while the rest is awaited the length
  // is kept, and the same bytes are offered again with more behind them.
  if (pendingLength_ == 0) {
    StoreUInt32BE(framed, inSeq_);
    std::memcpy(framed + 4, bytes, head);
    const uint32_t packetLength = receive_->OpenLength(framed);
    if (!CheckLength(packetLength)) return 0;
    pendingLength_ = packetLength;
  }
  const size_t packetSize = size_t{pendingLength_} + 4;
  const size_t wholeSize = packetSize + receive_->TagSize();
  if (count < wholeSize) return -static_cast<int64_t>(count);
  pendingLength_ = 0;
  std::memcpy(framed + 4 + head, bytes + head, wholeSize - head);
  if (!receive_->Open(framed, packetSize)) {
    error_ = "MAC Error When Unpacking";
    return 0;
  }
  const uint8_t* packet = framed + 4;
  const uint32_t packetLength = static_cast<uint32_t>(packetSize - 4);
  const uint32_t paddingLength = packet[4];
  if (paddingLength + 1 >= packetLength) {
    error_ = "Padding Length Error When Unpacking";
    return 0;
  }
  incoming_.LoadPacket({packet + 5, packetLength - paddingLength - 1});
  ++inSeq_;
  return static_cast<int64_t>(wholeSize);
}

void TSSHPacketLayer::InstallKeys(const SSHDirectionKeys& sending, const SSHDirectionKeys& receiving) {
  InstallSending(MakePacketTransform(LegacyKeys(sending), true), false);
  InstallReceiving(MakePacketTransform(LegacyKeys(receiving), false), false);
}

void TSSHPacketLayer::InstallSending(std::unique_ptr<SSHPacketTransform> transform, bool resetSequence) {
  send_ = std::move(transform);
  if (resetSequence) outSeq_ = 0;
}

void TSSHPacketLayer::InstallReceiving(std::unique_ptr<SSHPacketTransform> transform, bool resetSequence) {
  receive_ = std::move(transform);
  pendingLength_ = 0;
  if (resetSequence) inSeq_ = 0;
}

}  // namespace quill
