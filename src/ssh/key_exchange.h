#pragma once
// TSSHKeyExchange: diffie-hellman-group1-sha1 with an ssh-dss host key
// (RFC 4253 sections 7 and 8), and the derivation of the 3des-cbc and
// hmac-sha1 keys. Keeps the transcript of the exchange now running and the
// session identifier of the first one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/big_int.h"
#include "crypto/random.h"
#include "crypto/sha1.h"
#include "ssh/packet_layer.h"
#include "ssh/payload.h"

namespace quill {

// The one algorithm of each category the client speaks.
inline constexpr std::string_view kKexAlgorithm = "diffie-hellman-group1-sha1";
inline constexpr std::string_view kHostKeyAlgorithm = "ssh-dss";
inline constexpr std::string_view kCipherAlgorithm = "3des-cbc";
inline constexpr std::string_view kMacAlgorithm = "hmac-sha1";
inline constexpr std::string_view kCompressionAlgorithm = "none";

// Room for each stored item of the transcript (identification lines, KEXINIT
// payloads, host key, signature).
inline constexpr size_t kMaxTranscriptField = 3072;

using SSHDigest = std::array<uint8_t, kSHA1DigestSize>;

class TSSHKeyExchange {
 public:
  // identification: the client's line without CR LF (V_C).
  explicit TSSHKeyExchange(std::string_view clientIdentification);

  // V_S, the server's line without CR or LF; false when it exceeds the room.
  bool SetServerIdentification(std::span<const uint8_t> line);

  // Takes the server's KEXINIT (read position at the start of its data) as
  // I_S and checks that every category offers the client's algorithm. Returns
  // an empty text when the exchange can go on, otherwise the reason: the
  // message is malformed or too long, or "no common <category>; server
  // offers: <its list>".
  std::string AcceptServerKexInit(TSSHPayload& payload);
  // Builds the client's KEXINIT in payload and keeps it as I_C.
  void WriteClientKexInit(TSSHPayload& payload, TRandomGenerator& random);
  // Draws a new secret x and builds KEXDH_INIT with e = g^x mod p.
  void WriteKexDHInit(TSSHPayload& payload);

  enum class ReplyOutcome {
    Accepted,     // K and H computed, host key signature good
    Malformed,    // a field runs past the message or its room
    BadDHValue,   // f outside 2 .. p-2
    BadHostKey,   // the key is not an ssh-dss key or the signature fails
  };
  // Reads K_S, f and the signature of KEXDH_REPLY, computes K and H and
  // checks the signature. The first H becomes the session identifier.
  ReplyOutcome AcceptKexDHReply(TSSHPayload& payload);

  // The six SHA-1 digests of K, H, letter, session id; the keys of both
  // directions are made from them.
  void DeriveKeys(SSHDirectionKeys& clientToServer, SSHDirectionKeys& serverToClient);

  // Host key blob (K_S) of the last exchange.
  std::span<const uint8_t> HostKey() const { return hostKey_; }
  const SSHDigest& ExchangeHash() const { return exchangeHash_; }
  const SSHDigest& SessionId() const { return sessionId_; }
  // Digest A..F of the last DeriveKeys, by index 0..5.
  const SSHDigest& DerivedDigest(size_t index) const { return digests_.at(index); }

 private:
  SSHDigest HashWithSecret(std::span<const uint8_t> tail1, std::span<const uint8_t> tail2) const;

  std::vector<uint8_t> clientIdent_, serverIdent_;
  std::vector<uint8_t> clientKexInit_, serverKexInit_;
  std::vector<uint8_t> hostKey_, signature_;
  TBigInt p_, g_, x_, e_, f_, k_;
  std::vector<uint8_t> eBytes_, fBytes_, kBytes_;  // big-endian magnitudes
  SSHDigest exchangeHash_{};
  SSHDigest sessionId_{};
  bool haveSessionId_ = false;
  std::array<SSHDigest, 6> digests_{};
};

}  // namespace quill
