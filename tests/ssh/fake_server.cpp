#include "fake_server.h"

#include <gtest/gtest.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>

namespace quill::test {
namespace {

// RFC 2409 section 6.2, the group of diffie-hellman-group1-sha1.
constexpr const char* kOakleyGroup2 =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E34"
    "04DDEF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6"
    "F406B7EDEE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF";

struct CtxDeleter {
  void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};

std::array<uint8_t, 20> Sha1(const Bytes& bytes) {
  std::array<uint8_t, 20> digest;
  SHA1(bytes.data(), bytes.size(), digest.data());
  return digest;
}

}  // namespace

const DsaTestKey kHostKeyA = {
    "fb0846584a8f20e0b27987a1a301940ff41c8fca83914b7bb547598cef7eca7953c6997d50cb1467ee9b283eae3ec1c8"
    "d21db105b1518acefb1dd5a9717d6fb1daeee9a9cb9177d7076dd650375cbc84dc38ffdb62e2dd3b93c70f73a94ceabc"
    "840aa298c12acb99aafad0c7ddfad195454fd2707f5c48b90bb4210789880f91",
    "cb439f39b610254b60c0dac991bb6a9d6b8d1f7f",
    "50d7e57832a5f34c726e9de76ca37fef09022d50911e5524c9d8006ceb59bc180cf2c8e569f8ec8a6c56d9ccc76717b7"
    "d70cc39a7623c84ac94dd1bd1c7b8406864bf9eae040520227c46b86dd25c7bf6cb0b35c62d26ec9029c7405bffc94a1"
    "02d0223810e0057a5cc6633b7b94e31bfc4e204790e7082154431cc8ad517687",
    "8d2b93225fa9130daad148e5e41f50f9dd399347",
    "232b4e9e3a3abdf1b3cb7d36070d9712e61719a6ed0045afcc4d5d67beb38faf3745e6b829087d2ec93f933e40a6db1c"
    "0b7f8b99f71e48921a05602c3bec8f9d5888a7e4a46914398f3575a7cec22ffe8b1a1f604f66399bf4cc50c6df7eb3da"
    "5c649086f403bbc4b4be6cce60a99bf444ea883e04a3a405a91f9ace40c205e3",
};

const DsaTestKey kHostKeyB = {
    "af41fe381e4fc05326416dd50f76f763d237c78315d3cd1810b025dc87a20015f6e84fa55ceb6ad582ac69454b910319"
    "5131298bdc6615e1fe238f1d9afd7e9fe522015a2a520349bc74d52a26578cb2a17c91c2bb448085cf645cac0f715b66"
    "ca2f03bf5f5fde02b2e00d840ca0bc972c860fe4d0406e6d6b7c5c4aa8acc76d",
    "cfa482f69caaa8444bbec1d2175a243c699e3eeb",
    "7f42832ffdb7c3b88ff3d5cb108cf215c321c360283b58fdd1d6a32971278febb02a61178b053fe6462338ef129b0126"
    "18b0417f67d4e83da35d7dfda75053309fa78ed475ea3126c45080326ce470c9e106eacd1ecfc04a9922aa2736deb444"
    "380b52d15d5d7eed44da8712e2827efc766b43b819875f0c34cab70cc82e17c9",
    "deb09df163c944aea7e51557ad2b1858de52517",
    "a5e3c5a570d908362bf321c9e7fe159049ce4f1fdd7a8dfbee60a01388d508cdfb63e56214bde842ab8fef5c25bdd6b0"
    "9e2ab9461ef90e944d90744ab47573e890b725a175667982d6feee1dd8c77205cc06cf856fb3aee14332de6ef3aacd8f"
    "3c87fa8d1b7ce112c7d983e4e5d529e04c646df3bf87e7312e521c3fbda6ce8b",
};

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bignum HexBignum(const char* hex) {
  BIGNUM* value = nullptr;
  BN_hex2bn(&value, hex);
  return Bignum(value);
}

Bytes Magnitude(const BIGNUM* value) {
  Bytes bytes(static_cast<size_t>(BN_num_bytes(value)));
  BN_bn2bin(value, bytes.data());
  return bytes;
}

// ---- Wire / WireIn ----

Wire& Wire::Byte(uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

Wire& Wire::U32(uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>(value >> shift));
  return *this;
}

Wire& Wire::Str(std::string_view text) {
  return Str(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Wire& Wire::Str(std::span<const uint8_t> bytes) {
  U32(static_cast<uint32_t>(bytes.size()));
  return Raw(bytes);
}

Wire& Wire::Mpint(const BIGNUM* value) {
  Bytes magnitude = Magnitude(value);
  if (!magnitude.empty() && (magnitude[0] & 0x80)) magnitude.insert(magnitude.begin(), 0);
  return Str(magnitude);
}

Wire& Wire::Raw(std::span<const uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

uint8_t WireIn::Byte() {
  if (Remaining() < 1) {
    ADD_FAILURE() << "field runs past the message";
    return 0;
  }
  return bytes_[position_++];
}

uint32_t WireIn::U32() {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
  return value;
}

Bytes WireIn::Str() {
  const uint32_t length = U32();
  if (Remaining() < length) {
    ADD_FAILURE() << "string runs past the message";
    position_ = bytes_.size();
    return {};
  }
  Bytes value(bytes_.begin() + position_, bytes_.begin() + position_ + length);
  position_ += length;
  return value;
}

std::string WireIn::Text() {
  const Bytes value = Str();
  return std::string(value.begin(), value.end());
}

// ---- PacketCodec ----

PacketCodec::PacketCodec() : cipher_(EVP_CIPHER_CTX_new()) {}
PacketCodec::~PacketCodec() { EVP_CIPHER_CTX_free(cipher_); }

void PacketCodec::Install(const DirectionKeys& keys, bool encrypt) {
  EVP_CipherInit_ex(cipher_, EVP_des_ede3_cbc(), nullptr, keys.cipherKey.data(), keys.iv.data(),
                    encrypt ? 1 : 0);
  EVP_CIPHER_CTX_set_padding(cipher_, 0);
  macKey_ = keys.macKey;
  active_ = true;
}

Bytes PacketCodec::Seal(Bytes clear) {
  if (!active_) {
    ++sequence;
    return clear;
  }
  Bytes macInput = Wire().U32(sequence).Raw(clear);
  uint8_t mac[20];
  unsigned int macLength = 0;
  HMAC(EVP_sha1(), macKey_.data(), static_cast<int>(macKey_.size()), macInput.data(), macInput.size(),
       mac, &macLength);
  Bytes sealed(clear.size());
  int outLength = 0;
  EVP_CipherUpdate(cipher_, sealed.data(), &outLength, clear.data(), static_cast<int>(clear.size()));
  sealed.insert(sealed.end(), mac, mac + 20);
  ++sequence;
  return sealed;
}

Bytes PacketCodec::Frame(const Bytes& payload, int forcedPadding) {
  int padding = 8 - static_cast<int>((payload.size() + 5) % 8);
  if (padding < 4) padding += 8;
  if (forcedPadding >= 0) padding = forcedPadding;
  Bytes body = payload;
  for (int i = 0; i < padding; ++i) body.push_back(static_cast<uint8_t>(0xA0 + i));
  return FrameRaw(static_cast<uint32_t>(payload.size() + padding + 1), static_cast<uint8_t>(padding),
                  body);
}

Bytes PacketCodec::FrameRaw(uint32_t packetLength, uint8_t paddingLength, const Bytes& body) {
  return Seal(Wire().U32(packetLength).Byte(paddingLength).Raw(body));
}

Bytes PacketCodec::Open(std::span<const uint8_t> packet, uint8_t* paddingLength) {
  Bytes clear;
  if (active_) {
    if (packet.size() < 20 + 8) {
      ADD_FAILURE() << "encrypted packet too short";
      return {0};
    }
    const size_t encryptedSize = packet.size() - 20;
    clear.resize(encryptedSize);
    int outLength = 0;
    EVP_CipherUpdate(cipher_, clear.data(), &outLength, packet.data(), static_cast<int>(encryptedSize));
    Bytes macInput = Wire().U32(sequence).Raw(clear);
    uint8_t mac[20];
    unsigned int macLength = 0;
    HMAC(EVP_sha1(), macKey_.data(), static_cast<int>(macKey_.size()), macInput.data(),
         macInput.size(), mac, &macLength);
    EXPECT_TRUE(std::equal(mac, mac + 20, packet.begin() + encryptedSize)) << "client MAC";
  } else {
    clear.assign(packet.begin(), packet.end());
  }
  ++sequence;
  WireIn in(clear);
  const uint32_t length = in.U32();
  const uint8_t padding = in.Byte();
  EXPECT_EQ(length + 4, clear.size());
  EXPECT_EQ(clear.size() % 8, 0u);
  EXPECT_GE(padding, 4);
  if (paddingLength) *paddingLength = padding;
  if (length + 4 != clear.size() || padding + 1u >= length) return {0};
  return Bytes(clear.begin() + 5, clear.begin() + 5 + (length - padding - 1));
}

// ---- FakeSSHServer ----

FakeSSHServer::FakeSSHServer(const DsaTestKey& key) : key_(key) {}

Bytes FakeSSHServer::Packet(const Bytes& payload) {
  Bytes framed = toClient.Frame(payload);
  if (!payload.empty() && payload[0] == 20) serverKexInit_ = payload;
  if (!payload.empty() && payload[0] == 21) {
    toClient.Install(pendingToClient_, true);
    if (Strict()) toClient.sequence = 0;
  }
  return framed;
}

bool FakeSSHServer::Strict() const {
  const std::string client(clientKexInit_.begin(), clientKexInit_.end());
  return lists[0].find("kex-strict-s-v00@openssh.com") != std::string::npos &&
         client.find("kex-strict-c-v00@openssh.com") != std::string::npos;
}

Bytes FakeSSHServer::KexInit() {
  Wire wire;
  wire.Byte(20);
  uint8_t cookie[16];
  RAND_bytes(cookie, sizeof cookie);
  wire.Raw(cookie);
  for (const std::string& list : lists) wire.Str(list);
  wire.Str("").Str("").Byte(0).U32(0);
  return wire;
}

Bytes FakeSSHServer::HostKeyBlob() const {
  Bignum p = HexBignum(key_.p), q = HexBignum(key_.q), g = HexBignum(key_.g), y = HexBignum(key_.y);
  return Wire().Str(hostKeyType).Mpint(p.get()).Mpint(q.get()).Mpint(g.get()).Mpint(y.get());
}

Bytes FakeSSHServer::KexDHReply(const Bytes& kexDHInit) {
  WireIn in(kexDHInit);
  EXPECT_EQ(in.Byte(), 30);
  const Bytes eField = in.Str();
  Bignum e(BN_bin2bn(eField.data(), static_cast<int>(eField.size()), nullptr));
  std::unique_ptr<BN_CTX, CtxDeleter> ctx(BN_CTX_new());
  Bignum prime = HexBignum(kOakleyGroup2), two = HexBignum("2");
  Bignum secret(BN_new());
  f.reset(BN_new());
  k.reset(BN_new());
  for (int attempt = 0; attempt < 100000; ++attempt) {
    BN_rand(secret.get(), 512, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
    BN_mod_exp(f.get(), two.get(), secret.get(), prime.get(), ctx.get());
    BN_mod_exp(k.get(), e.get(), secret.get(), prime.get(), ctx.get());
    if (!secretFilter || secretFilter(f.get(), k.get())) break;
  }

  const Bytes hostKey = HostKeyBlob();
  const Bytes hashInput = Wire()
                              .Str(clientIdentification)
                              .Str(identification)
                              .Str(clientKexInit_)
                              .Str(serverKexInit_)
                              .Str(hostKey)
                              .Mpint(e.get())
                              .Mpint(f.get())
                              .Mpint(k.get());
  const std::array<uint8_t, 20> hash = Sha1(hashInput);
  exchangeHash.assign(hash.begin(), hash.end());
  if (!haveSessionId_) {
    sessionId = exchangeHash;
    haveSessionId_ = true;
  }

  // DSA over SHA-1(H).
  Bignum p = HexBignum(key_.p), q = HexBignum(key_.q), g = HexBignum(key_.g), x = HexBignum(key_.x);
  const std::array<uint8_t, 20> hashed = Sha1(exchangeHash);
  Bignum m(BN_bin2bn(hashed.data(), 20, nullptr));
  Bignum nonce(BN_new()), r(BN_new()), s(BN_new()), t(BN_new());
  do {
    BN_rand_range(nonce.get(), q.get());
  } while (BN_is_zero(nonce.get()));
  BN_mod_exp(t.get(), g.get(), nonce.get(), p.get(), ctx.get());
  BN_nnmod(r.get(), t.get(), q.get(), ctx.get());
  BN_mod_mul(t.get(), x.get(), r.get(), q.get(), ctx.get());
  BN_mod_add(t.get(), t.get(), m.get(), q.get(), ctx.get());
  BN_mod_inverse(s.get(), nonce.get(), q.get(), ctx.get());
  BN_mod_mul(s.get(), s.get(), t.get(), q.get(), ctx.get());
  Bytes rs(40);
  BN_bn2binpad(r.get(), rs.data(), 20);
  BN_bn2binpad(s.get(), rs.data() + 20, 20);
  if (corruptSignature) rs[7] ^= 0x10;
  const Bytes signature = Wire().Str("ssh-dss").Str(rs);

  DeriveKeys();
  return Wire().Byte(31).Str(hostKey).Mpint(f.get()).Str(signature);
}

std::array<uint8_t, 20> FakeSSHServer::KeyDigest(std::span<const uint8_t> tail1,
                                                 std::span<const uint8_t> tail2) {
  return Sha1(Wire().Mpint(k.get()).Raw(exchangeHash).Raw(tail1).Raw(tail2));
}

void FakeSSHServer::DeriveKeys() {
  for (int i = 0; i < 6; ++i) {
    const uint8_t letter = static_cast<uint8_t>('A' + i);
    const std::array<uint8_t, 20> digest = KeyDigest(std::span<const uint8_t>(&letter, 1), sessionId);
    digests[i].assign(digest.begin(), digest.end());
  }
  auto cipherKey = [this](const Bytes& digest) {
    Bytes key(digest.begin(), digest.end());
    const std::array<uint8_t, 20> more = KeyDigest(digest, {});
    key.insert(key.end(), more.begin(), more.begin() + 4);
    return key;
  };
  pendingFromClient_ = {Bytes(digests[0].begin(), digests[0].begin() + 8), cipherKey(digests[2]),
                        Bytes(digests[4].begin(), digests[4].end())};
  pendingToClient_ = {Bytes(digests[1].begin(), digests[1].begin() + 8), cipherKey(digests[3]),
                      Bytes(digests[5].begin(), digests[5].end())};
}

void FakeSSHServer::Absorb(const uint8_t* bytes, size_t count) {
  if (!clientIdentSeen) {
    const std::string line(bytes, bytes + count);
    EXPECT_GE(line.size(), 2u);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    clientIdentification = line.substr(0, line.size() - 2);
    clientIdentSeen = true;
    return;
  }
  receivedSequence.push_back(fromClient.sequence);
  receivedEncrypted.push_back(fromClient.Active());
  Bytes payload = fromClient.Open({bytes, count});
  if (!payload.empty() && payload[0] == 20) clientKexInit_ = payload;
  if (!payload.empty() && payload[0] == 21) {
    fromClient.Install(pendingFromClient_, false);
    if (Strict()) fromClient.sequence = 0;
  }
  received.push_back(std::move(payload));
}

Bytes FakeSSHServer::TakeMessage() {
  if (received.empty()) {
    ADD_FAILURE() << "the client sent nothing";
    return {0};
  }
  Bytes front = std::move(received.front());
  received.pop_front();
  return front;
}

}  // namespace quill::test
