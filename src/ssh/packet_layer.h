#pragma once
// TSSHPacketLayer: the SSH-2 binary packet protocol (RFC 4253 section 6).
// Frames outgoing payloads with padding and hands them to the transform in
// force for each direction (none until the first NEWKEYS, then the agreed
// cipher and MAC); parses incoming bytes into payloads, telling the caller
// when a packet is still incomplete.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "crypto/random.h"
#include "ssh/packet_transform.h"
#include "ssh/payload.h"

namespace quill {

// Where finished packets go: the session's socket, or a test's recorder.
using SSHByteSink = std::function<void(const uint8_t* bytes, size_t count)>;

// Keys of one direction of the legacy suite, 3des-cbc and hmac-sha1.
struct SSHDirectionKeys {
  std::array<uint8_t, 8> iv{};
  std::array<uint8_t, 24> cipherKey{};  // bytes 0-7, 8-15, 16-23: the three DES keys
  std::array<uint8_t, 20> macKey{};
};

class TSSHPacketLayer {
 public:
  static constexpr uint32_t kMaxPacketLength = 131072;
  static constexpr size_t kMaxOutgoingData = 131038;
  // Sequence number, the largest packet, and its MAC or tag.
  static constexpr size_t kAssemblySize = 4 + kMaxPacketLength + 4 + SSHPacketTransform::kMaxTagSize;

  // Throws TRandomSourceError when the system's random source cannot be read.
  explicit TSSHPacketLayer(SSHByteSink sink);

  // The message being built; it keeps its content after sending until the
  // next message is started.
  TSSHPayload& Outgoing() { return outgoing_; }
  // The message most recently received.
  TSSHPayload& Incoming() { return incoming_; }

  // Frames the outgoing payload and hands it to the sink; returns the bytes
  // handed over. A payload that overflowed or holds more than kMaxOutgoingData
  // bytes is not sent (0).
  size_t SendPacket();
  void SendRaw(const uint8_t* bytes, size_t count);
  // Zeros the outgoing payload and the last framed packet: called after a
  // message that carried a password.
  void WipeOutgoing();

  // > 0: that many bytes made one packet, now in Incoming().
  // 0: framing or MAC error, the connection cannot go on; Error() says which.
  // < 0: -count; all count bytes belong to an incomplete packet and are to be
  //      offered again, with more behind them, on the next call.
  int64_t UnpackPacket(const uint8_t* bytes, size_t count);
  const std::string& Error() const { return error_; }

  // Switches both directions to 3des-cbc and hmac-sha1; the sequence numbers run on.
  void InstallKeys(const SSHDirectionKeys& sending, const SSHDirectionKeys& receiving);
  // Switches one direction to a new transform, after the client's NEWKEYS
  // (sending) or the server's (receiving). resetSequence starts its sequence
  // numbers again at 0, as strict key exchange asks.
  void InstallSending(std::unique_ptr<SSHPacketTransform> transform, bool resetSequence);
  void InstallReceiving(std::unique_ptr<SSHPacketTransform> transform, bool resetSequence);

  bool Encrypting() const { return send_->Encrypts(); }
  uint32_t OutSeq() const { return outSeq_; }
  uint32_t InSeq() const { return inSeq_; }
  TRandomGenerator& Random() { return random_; }

 private:
  // Checks the length field: true when it can frame a packet.
  bool CheckLength(uint32_t packetLength);

  SSHByteSink sink_;
  TSSHPayload outgoing_;
  TSSHPayload incoming_;
  uint32_t outSeq_ = 0;
  uint32_t inSeq_ = 0;
  TRandomGenerator random_;
  std::unique_ptr<SSHPacketTransform> send_, receive_;

  std::unique_ptr<uint8_t[]> assembly_;  // sequence number, packet, MAC
  size_t lastFramedSize_ = 0;
  std::unique_ptr<uint8_t[]> decrypted_;  // sequence number, decrypted packet, MAC
  // The length of the packet whose first bytes are decoded in decrypted_
  // while the rest is awaited; 0 when none is.
  uint32_t pendingLength_ = 0;
  std::string error_;
};

}  // namespace quill
