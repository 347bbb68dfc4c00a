#include "ssh/dss_signature.h"

#include "crypto/big_int.h"
#include "ssh/mpint.h"
#include "ssh/wire_format.h"

namespace quill {
namespace {

constexpr std::string_view kDssName = "ssh-dss";
constexpr size_t kMaxPBytes = 128;  // 1024 bits
constexpr size_t kQBytes = 20;      // 160 bits

}  // namespace

bool VerifyDssSignature(std::span<const uint8_t> keyBlob, std::span<const uint8_t> signatureBlob,
                        std::span<const uint8_t> exchangeHash) {
  SSHWireReader key(keyBlob);
  const std::string_view keyType = AsText(key.ReadString());
  const std::span<const uint8_t> pField = key.ReadString();
  const std::span<const uint8_t> qField = key.ReadString();
  const std::span<const uint8_t> gField = key.ReadString();
  const std::span<const uint8_t> yField = key.ReadString();
  if (key.Failed() || keyType != kDssName) return false;

  SSHWireReader signature(signatureBlob);
  const std::string_view signatureType = AsText(signature.ReadString());
  const std::span<const uint8_t> rs = signature.ReadString();
  if (signature.Failed() || signatureType != kDssName || rs.size() != 2 * kQBytes) return false;

  TBigInt p, q, g, y;
  if (!LoadPositiveMpint(pField, kMaxPBytes, p) || !LoadPositiveMpint(qField, kQBytes, q) ||
      !LoadPositiveMpint(gField, kMaxPBytes, g) || !LoadPositiveMpint(yField, kMaxPBytes, y)) {
    return false;
  }
  if (TBigInt::Compare(g, p) >= 0 || TBigInt::Compare(y, p) >= 0) return false;

  TBigInt r, s;
  r.LoadBigEndian(rs.data(), static_cast<int>(kQBytes));
  s.LoadBigEndian(rs.data() + kQBytes, static_cast<int>(kQBytes));
  if (r.IsZero() || s.IsZero() || TBigInt::Compare(r, q) >= 0 || TBigInt::Compare(s, q) >= 0) {
    return false;
  }

  uint8_t digest[kSHA1DigestSize];
  SHA1Digest(exchangeHash.data(), exchangeHash.size(), digest);
  TBigInt hashed;
  hashed.LoadBigEndian(digest, static_cast<int>(kSHA1DigestSize));

  const TBigInt w = TBigInt::ModInverse(s, q);
  const TBigInt u1 = TBigInt::Remainder(TBigInt::Multiply(hashed, w), q);
  const TBigInt u2 = TBigInt::Remainder(TBigInt::Multiply(r, w), q);
  TBigInt gPart(g), yPart(y);
  gPart.PowerAndMod(u1, p);
  yPart.PowerAndMod(u2, p);
  const TBigInt v = TBigInt::Remainder(TBigInt::Remainder(TBigInt::Multiply(gPart, yPart), p), q);
  return TBigInt::Compare(v, r) == 0;
}

}  // namespace quill
