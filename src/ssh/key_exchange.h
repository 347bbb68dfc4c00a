#pragma once
// TSSHKeyExchange: algorithm negotiation and one key exchange after another
// (RFC 4253 sections 7 and 8, RFC 5656, RFC 8731): the KEXINIT lists, the
// key agreement, the exchange hash, the host key's signature and the key
// derivation. Keeps the transcript of the exchange now running and the
// session identifier of the first one.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/random.h"
#include "ssh/key_agreement.h"
#include "ssh/packet_transform.h"
#include "ssh/payload.h"

namespace quill {

// Room for each stored item of the transcript (identification lines, KEXINIT
// payloads, host key, signature).
inline constexpr size_t kMaxTranscriptField = 3072;

inline constexpr std::string_view kStrictKexClient = "kex-strict-c-v00@openssh.com";
inline constexpr std::string_view kStrictKexServer = "kex-strict-s-v00@openssh.com";
inline constexpr std::string_view kExtInfoClient = "ext-info-c";

// The client's lists, best first.
struct SSHAlgorithms {
  std::vector<std::string> kex, hostKey, cipher, mac;
  static SSHAlgorithms Defaults();
};

// What the last KEXINIT pair agreed on. mac* is empty for an AEAD cipher.
struct SSHNegotiated {
  std::string kex, hostKey, cipherOut, cipherIn, macOut, macIn;
};

class TSSHKeyExchange {
 public:
  // identification: the client's line without CR LF (V_C).
  explicit TSSHKeyExchange(std::string_view clientIdentification,
                           SSHAlgorithms algorithms = SSHAlgorithms::Defaults());

  // V_S, the server's line without CR or LF; false when it exceeds the room.
  bool SetServerIdentification(std::span<const uint8_t> line);
  // Moves the host key algorithms of these key types (already pinned for the
  // host) to the front, so that the key on file is the one asked for.
  void PreferHostKeyTypes(const std::vector<std::string>& keyTypes);

  // Takes the server's KEXINIT (read position at the start of its data) as
  // I_S and picks, per category, the first of the client's names the server
  // also offers. Returns an empty text when the exchange can go on, otherwise
  // the reason: the message is malformed or too long, or "no common
  // <category>; server offers: <its list>".
  std::string AcceptServerKexInit(TSSHPayload& payload);
  // Builds the client's KEXINIT in payload and keeps it as I_C. The first one
  // also announces ext-info-c and strict key exchange.
  void WriteClientKexInit(TSSHPayload& payload, TRandomGenerator& random);
  // Draws a fresh secret and builds KEXDH_INIT / KEX_ECDH_INIT; false when
  // OpenSSL could not make the key.
  bool WriteKexDHInit(TSSHPayload& payload);

  enum class ReplyOutcome {
    Accepted,     // K and H computed, host key signature good
    Malformed,    // a field runs past the message or its room
    BadDHValue,   // the server's value is refused (Problem() says why)
    BadHostKey,   // the key or its signature fails (Problem() says why)
  };
  // Reads K_S, the server's value and the signature of the reply, computes K
  // and H and checks the signature. The first H becomes the session identifier.
  ReplyOutcome AcceptKexDHReply(TSSHPayload& payload);
  const std::string& Problem() const { return problem_; }

  // The keys of both directions for the agreed algorithms (RFC 4253 7.2).
  void DeriveKeys(SSHTransformKeys& clientToServer, SSHTransformKeys& serverToClient);

  const SSHNegotiated& Negotiated() const { return negotiated_; }
  // The server's first KEXINIT announced strict key exchange.
  bool Strict() const { return strict_; }
  // The first exchange has not completed yet.
  bool Initial() const { return sessionId_.empty(); }
  // Host key blob (K_S) of the last exchange and its type ("ssh-rsa" also
  // for rsa-sha2-*).
  std::span<const uint8_t> HostKey() const { return hostKey_; }
  std::string HostKeyType() const;
  const std::vector<uint8_t>& ExchangeHash() const { return exchangeHash_; }
  const std::vector<uint8_t>& SessionId() const { return sessionId_; }
  // The first digest-size bytes of key A..F of the last DeriveKeys, by index 0..5.
  const std::vector<uint8_t>& DerivedDigest(size_t index) const { return digests_.at(index); }

 private:
  SecretBytes DeriveKey(char letter, size_t size) const;

  SSHAlgorithms algorithms_;
  SSHNegotiated negotiated_;
  bool strict_ = false;
  bool sentFirstKexInit_ = false;
  std::unique_ptr<SSHKeyAgreement> agreement_;
  std::string problem_;
  std::vector<uint8_t> clientIdent_, serverIdent_;
  std::vector<uint8_t> clientKexInit_, serverKexInit_;
  std::vector<uint8_t> hostKey_;
  std::vector<uint8_t> clientValue_;  // as sent: string Q_C or mpint e
  SecretBytes secret_;                // K's magnitude
  std::vector<uint8_t> exchangeHash_;
  std::vector<uint8_t> sessionId_;
  std::array<std::vector<uint8_t>, 6> digests_{};
};

}  // namespace quill
