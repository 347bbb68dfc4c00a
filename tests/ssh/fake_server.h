#pragma once
// A scripted SSH-2 server for driving TSSHHandler without a network. Its
// packet framing, Diffie-Hellman, DSA signatures, exchange hash and key
// derivation are computed with OpenSSL, independently of the client's code.
#include <openssl/bn.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill::test {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(std::string_view text);
Bytes Concat(std::initializer_list<Bytes> parts);

// Builds SSH wire fields.
class Wire {
 public:
  Wire& Byte(uint8_t value);
  Wire& U32(uint32_t value);
  Wire& Str(std::string_view text);
  Wire& Str(std::span<const uint8_t> bytes);
  Wire& Mpint(const BIGNUM* value);
  Wire& Raw(std::span<const uint8_t> bytes);
  const Bytes& Get() const { return bytes_; }
  operator Bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// Reads SSH wire fields; a field running past the end fails the test.
class WireIn {
 public:
  explicit WireIn(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint8_t Byte();
  uint32_t U32();
  Bytes Str();
  std::string Text();
  size_t Remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

struct BignumDeleter {
  void operator()(BIGNUM* value) const { BN_free(value); }
};
using Bignum = std::unique_ptr<BIGNUM, BignumDeleter>;
Bignum HexBignum(const char* hex);
Bytes Magnitude(const BIGNUM* value);

struct DsaTestKey {
  const char* p;
  const char* q;
  const char* g;
  const char* x;  // private
  const char* y;  // public
};
extern const DsaTestKey kHostKeyA;
extern const DsaTestKey kHostKeyB;

// Keys of one direction.
struct DirectionKeys {
  Bytes iv, cipherKey, macKey;
};

// Framing of one direction with 3DES-CBC and HMAC-SHA1 from OpenSSL.
class PacketCodec {
 public:
  PacketCodec();
  ~PacketCodec();
  PacketCodec(const PacketCodec&) = delete;
  PacketCodec& operator=(const PacketCodec&) = delete;
  void Install(const DirectionKeys& keys, bool encrypt);
  bool Active() const { return active_; }
  uint32_t sequence = 0;
  // Frames a payload (message number first); padding length may be forced.
  Bytes Frame(const Bytes& payload, int forcedPadding = -1);
  // Frames with a packet_length field forced to length (the bytes after it
  // as given), for framing-error tests.
  Bytes FrameRaw(uint32_t packetLength, uint8_t paddingLength, const Bytes& body);
  // Opens one whole client packet; fails the test on a bad MAC or framing.
  Bytes Open(std::span<const uint8_t> packet, uint8_t* paddingLength = nullptr);

 private:
  Bytes Seal(Bytes clear);
  EVP_CIPHER_CTX* cipher_;
  Bytes macKey_;
  bool active_ = false;
};

class FakeSSHServer {
 public:
  explicit FakeSSHServer(const DsaTestKey& key = kHostKeyA);

  std::string identification = "SSH-2.0-FakeServer_1.0";
  // Lists of the server's KEXINIT, in wire order (languages excluded).
  std::array<std::string, 8> lists = {
      "diffie-hellman-group1-sha1",
      "ssh-dss",
      "3des-cbc",
      "3des-cbc",
      "hmac-sha1",
      "hmac-sha1",
      "none",
      "none"};
  // Test knobs for KEXDH_REPLY.
  std::string hostKeyType = "ssh-dss";
  bool corruptSignature = false;
  // Accepts or refuses a candidate server secret by the f and K it gives.
  std::function<bool(const BIGNUM* f, const BIGNUM* k)> secretFilter;

  // Server to client.
  Bytes IdentificationLine() const { return ToBytes(identification + "\r\n"); }
  Bytes Packet(const Bytes& payload);  // frames; NEWKEYS switches to the new keys after it
  Bytes KexInit();
  // Answers the client's KEXDH_INIT payload: KEXDH_REPLY payload.
  Bytes KexDHReply(const Bytes& kexDHInit);
  Bytes HostKeyBlob() const;

  // Client to server: one sink call (the identification line, or one packet).
  void Absorb(const uint8_t* bytes, size_t count);
  // Payloads received and not yet taken, message number first.
  std::deque<Bytes> received;
  std::vector<uint32_t> receivedSequence;  // of every packet absorbed
  std::vector<bool> receivedEncrypted;
  Bytes TakeMessage();  // fails the test when none is waiting
  bool clientIdentSeen = false;
  std::string clientIdentification;

  // The values of the last exchange, computed here.
  Bytes exchangeHash;
  Bytes sessionId;
  std::array<Bytes, 6> digests{};
  Bignum f, k;
  PacketCodec toClient, fromClient;

 private:
  void DeriveKeys();
  // Both KEXINITs announce strict key exchange: sequence numbers restart at each NEWKEYS.
  bool Strict() const;
  std::array<uint8_t, 20> KeyDigest(std::span<const uint8_t> tail1, std::span<const uint8_t> tail2);

  const DsaTestKey& key_;
  Bytes serverKexInit_, clientKexInit_;
  bool haveSessionId_ = false;
  DirectionKeys pendingToClient_, pendingFromClient_;
};

}  // namespace quill::test
