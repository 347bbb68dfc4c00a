#include "ssh/dss_signature.h"

#include <openssl/bn.h>

#include "crypto/sha1.h"
#include "ssh/mpint.h"
#include "ssh/openssl_support.h"
#include "ssh/wire_format.h"

namespace quill {
namespace {

constexpr std::string_view kDssName = "ssh-dss";
constexpr int kPBits = 1024;
constexpr int kQBits = 160;
constexpr size_t kQBytes = kQBits / 8;

// Bits of a non-negative mpint body; -1 for a negative one.
int BitLength(std::span<const uint8_t> body) {
  if (!body.empty() && (body[0] & 0x80) != 0) return -1;
  size_t first = 0;
  while (first < body.size() && body[first] == 0) ++first;
  if (first == body.size()) return 0;
  int bits = static_cast<int>(body.size() - first - 1) * 8;
  for (uint8_t top = body[first]; top != 0; top >>= 1) ++bits;
  return bits;
}

// q comes from the key's owner: a composite q would let elements of small order pass
// the subgroup checks (g = p - 1 with an even q, say). p is not tested: OpenSSH does
// not either, and a test of 1024 bits would cost every connection tens of milliseconds.
bool IsPrime(std::span<const uint8_t> body) {
  const Bn value(BN_bin2bn(body.data(), static_cast<int>(body.size()), nullptr));
  return value && BN_check_prime(value.get(), nullptr, nullptr) == 1;
}

bool IsOne(const TBigInt& value) {
  const uint8_t oneByte = 1;
  TBigInt one;
  one.LoadBytes(&oneByte, 1);
  return TBigInt::Compare(value, one) == 0;
}

// 1 < value < p, and value^q = 1 mod p.
bool InSubgroup(const TBigInt& value, const DssPublicKey& key) {
  if (IsOne(value) || TBigInt::Compare(value, key.p) >= 0) return false;
  TBigInt power(value);
  power.PowerAndMod(key.q, key.p);
  return IsOne(power);
}

std::string Refused(std::string_view shape, std::string_view rule) {
  return "ssh-dss key " + std::string(shape) + " refused: " + std::string(rule);
}

}  // namespace

std::optional<DssPublicKey> LoadDssKey(std::span<const uint8_t> keyBlob, std::string& problem) {
  SSHWireReader reader(keyBlob);
  const std::string_view keyType = AsText(reader.ReadString());
  const std::span<const uint8_t> p = reader.ReadString();
  const std::span<const uint8_t> q = reader.ReadString();
  const std::span<const uint8_t> g = reader.ReadString();
  const std::span<const uint8_t> y = reader.ReadString();
  if (reader.Failed() || keyType != kDssName || BitLength(p) <= 0 || BitLength(q) <= 0 || BitLength(g) <= 0 ||
      BitLength(y) <= 0) {
    problem = "Malformed ssh-dss key";
    return std::nullopt;
  }
  const std::string sizes = "p must have " + std::to_string(kPBits) + " bits and q " + std::to_string(kQBits);
  if (BitLength(p) != kPBits) {
    problem = Refused("with a " + std::to_string(BitLength(p)) + "-bit p", sizes);
    return std::nullopt;
  }
  if (BitLength(q) != kQBits) {
    problem = Refused("with a " + std::to_string(BitLength(q)) + "-bit q", sizes);
    return std::nullopt;
  }
  DssPublicKey key;
  const size_t pBytes = kPBits / 8;
  if (!LoadPositiveMpint(p, pBytes, key.p) || !LoadPositiveMpint(q, kQBytes, key.q) ||
      !LoadPositiveMpint(g, pBytes + 1, key.g) || !LoadPositiveMpint(y, pBytes + 1, key.y)) {
    problem = "Malformed ssh-dss key";
    return std::nullopt;
  }
  const char* flaw = !IsPrime(q)               ? "whose q is not prime"
                     : !InSubgroup(key.g, key) ? "whose g is not of order q"
                     : !InSubgroup(key.y, key) ? "whose y is not in g's group"
                                               : nullptr;
  if (flaw == nullptr) return key;
  problem = Refused(flaw, "a prime q, 1 < g < p and 1 < y < p with g^q = y^q = 1 mod p are needed");
  return std::nullopt;
}

bool VerifyDssSignature(const DssPublicKey& key, std::span<const uint8_t> signatureBlob,
                        std::span<const uint8_t> exchangeHash) {
  SSHWireReader signature(signatureBlob);
  const std::string_view signatureType = AsText(signature.ReadString());
  const std::span<const uint8_t> rs = signature.ReadString();
  if (signature.Failed() || signatureType != kDssName || rs.size() != 2 * kQBytes) return false;

  TBigInt r, s;
  r.LoadBigEndian(rs.data(), static_cast<int>(kQBytes));
  s.LoadBigEndian(rs.data() + kQBytes, static_cast<int>(kQBytes));
  if (r.IsZero() || s.IsZero() || TBigInt::Compare(r, key.q) >= 0 || TBigInt::Compare(s, key.q) >= 0) {
    return false;
  }

  uint8_t digest[kSHA1DigestSize];
  SHA1Digest(exchangeHash.data(), exchangeHash.size(), digest);
  TBigInt hashed;
  hashed.LoadBigEndian(digest, static_cast<int>(kSHA1DigestSize));

  const TBigInt w = TBigInt::ModInverse(s, key.q);
  const TBigInt u1 = TBigInt::Remainder(TBigInt::Multiply(hashed, w), key.q);
  const TBigInt u2 = TBigInt::Remainder(TBigInt::Multiply(r, w), key.q);
  TBigInt gPart(key.g), yPart(key.y);
  gPart.PowerAndMod(u1, key.p);
  yPart.PowerAndMod(u2, key.p);
  const TBigInt v = TBigInt::Remainder(TBigInt::Remainder(TBigInt::Multiply(gPart, yPart), key.p), key.q);
  return TBigInt::Compare(v, r) == 0;
}

}  // namespace quill
