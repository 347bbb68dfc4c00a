#include "ssh/key_exchange.h"

#include <algorithm>

#include "crypto/bytes.h"
#include "ssh/dss_signature.h"
#include "ssh/messages.h"
#include "ssh/mpint.h"
#include "ssh/wire_format.h"
#include "text/visible_text.h"

namespace quill {
namespace {

// Oakley group 2 (RFC 2409 section 6.2): two zero digits, then the 1024-bit
// prime, most significant digit first. The generator is 2.
constexpr std::string_view kGroupPrimeHex =
    "00"
    "ffffffffffffffffc90fdaa22168c234c4c6628b80dc1cd1"
    "29024e088a67cc74020bbea63b139b22514a08798e3404dd"
    "ef9519b3cd3a431b302b0a6df25f14374fe1356d6d51c245"
    "e485b576625e7ec6f44c42e9a637ed6b0bff5cb6f406b7ed"
    "ee386bfb5a899fa5ae9f24117c4b1fe649286651ece65381"
    "ffffffffffffffff";
constexpr size_t kPrimeBytes = kGroupPrimeHex.size() / 2;  // 129
// The secret exponent: a quarter of the prime's hex digits, in bytes (512 bits).
constexpr int kSecretBytes = static_cast<int>(kGroupPrimeHex.size() / 4);
constexpr size_t kCookieSize = 16;
constexpr size_t kKexInitLists = 10;

void HashUInt32(SHA1Context& context, uint32_t value) {
  uint8_t field[4];
  StoreUInt32BE(field, value);
  SHA1Update(context, field, 4);
}

void HashString(SHA1Context& context, std::span<const uint8_t> bytes) {
  HashUInt32(context, static_cast<uint32_t>(bytes.size()));
  SHA1Update(context, bytes.data(), bytes.size());
}

void HashMpint(SHA1Context& context, std::span<const uint8_t> magnitude) {
  const bool leadingZero = MpintNeedsLeadingZero(magnitude);
  HashUInt32(context, static_cast<uint32_t>(magnitude.size() + (leadingZero ? 1 : 0)));
  if (leadingZero) {
    const uint8_t zero = 0;
    SHA1Update(context, &zero, 1);
  }
  SHA1Update(context, magnitude.data(), magnitude.size());
}

std::vector<uint8_t> WithMessageNumber(uint8_t number, std::span<const uint8_t> data) {
  std::vector<uint8_t> whole;
  whole.reserve(data.size() + 1);
  whole.push_back(number);
  whole.insert(whole.end(), data.begin(), data.end());
  return whole;
}

struct Category {
  const char* name;
  std::string_view ours;
};

// The name-lists of KEXINIT in order, languages excluded.
constexpr Category kCategories[] = {
    {"key exchange", kKexAlgorithm}, {"host key", kHostKeyAlgorithm},
    {"cipher", kCipherAlgorithm},    {"cipher", kCipherAlgorithm},
    {"MAC", kMacAlgorithm},          {"MAC", kMacAlgorithm},
    {"compression", kCompressionAlgorithm}, {"compression", kCompressionAlgorithm},
};

}  // namespace

TSSHKeyExchange::TSSHKeyExchange(std::string_view clientIdentification)
    : clientIdent_(clientIdentification.begin(), clientIdentification.end()) {
  uint8_t prime[kPrimeBytes];
  HexToBytes(kGroupPrimeHex, prime, kPrimeBytes);
  p_.LoadBigEndian(prime, static_cast<int>(kPrimeBytes));
  const uint8_t generator = 2;
  g_.LoadBigEndian(&generator, 1);
}

bool TSSHKeyExchange::SetServerIdentification(std::span<const uint8_t> line) {
  if (line.size() > kMaxTranscriptField) return false;
  serverIdent_.assign(line.begin(), line.end());
  return true;
}

std::string TSSHKeyExchange::AcceptServerKexInit(TSSHPayload& payload) {
  const std::span<const uint8_t> data = payload.Data();
  if (data.size() + 1 > kMaxTranscriptField) return "KEXINIT message too long";
  SSHWireReader reader(data);
  reader.ReadBytes(kCookieSize);
  std::string_view lists[kKexInitLists];
  for (std::string_view& list : lists) list = AsText(reader.ReadString());
  reader.ReadBoolean();  // first_kex_packet_follows
  reader.ReadUInt32();   // reserved
  if (reader.Failed()) return "Malformed KEXINIT message";

  // Names the client does not know are passed over; only its own must be there.
  for (size_t i = 0; i < std::size(kCategories); ++i) {
    if (!NameListContains(lists[i], kCategories[i].ours)) {
      return std::string("no common ") + kCategories[i].name + "; server offers: " + VisibleText(lists[i]);
    }
  }
  serverKexInit_ = WithMessageNumber(kMsgKexInit, data);
  return {};
}

void TSSHKeyExchange::WriteClientKexInit(TSSHPayload& payload, TRandomGenerator& random) {
  payload.StartMessage(kMsgKexInit);
  uint8_t cookie[kCookieSize];
  random.RandomBytes(cookie, kCookieSize);
  for (uint8_t byte : cookie) payload.PutByte(byte);
  for (const Category& category : kCategories) payload.PutString(category.ours);
  payload.PutString("");  // languages, client to server
  payload.PutString("");  // and server to client
  payload.PutBoolean(false);  // first_kex_packet_follows
  payload.PutUInt32(0);       // reserved
  clientKexInit_ = WithMessageNumber(kMsgKexInit, payload.Data());
}

void TSSHKeyExchange::WriteKexDHInit(TSSHPayload& payload) {
  x_.RandomFill(kSecretBytes);
  e_.Copy(g_);
  e_.PowerAndMod(x_, p_);
  eBytes_ = e_.StoreBigEndian();
  payload.StartMessage(kMsgKexDHInit);
  payload.PutMpint(eBytes_);
}

TSSHKeyExchange::ReplyOutcome TSSHKeyExchange::AcceptKexDHReply(TSSHPayload& payload) {
  SSHWireReader reader(payload.Data());
  const std::span<const uint8_t> hostKey = reader.ReadString();
  const std::span<const uint8_t> fField = reader.ReadString();
  const std::span<const uint8_t> signature = reader.ReadString();
  if (reader.Failed() || hostKey.size() > kMaxTranscriptField ||
      signature.size() > kMaxTranscriptField) {
    return ReplyOutcome::Malformed;
  }
  hostKey_.assign(hostKey.begin(), hostKey.end());
  signature_.assign(signature.begin(), signature.end());

  // f must lie in 2 .. p-2 (RFC 4253 section 8): 0, 1 and p-1 would fix K.
  const uint8_t one = 1;
  TBigInt limit;
  limit.LoadBigEndian(&one, 1);
  if (!LoadPositiveMpint(fField, kPrimeBytes - 1, f_) || TBigInt::Compare(f_, limit) <= 0 ||
      TBigInt::Compare(f_, TBigInt::Subtract(p_, limit)) >= 0) {
    return ReplyOutcome::BadDHValue;
  }
  k_.Copy(f_);
  k_.PowerAndMod(x_, p_);
  fBytes_ = f_.StoreBigEndian();
  kBytes_ = k_.StoreBigEndian();

  SHA1Context context;
  SHA1Init(context);
  HashString(context, clientIdent_);
  HashString(context, serverIdent_);
  HashString(context, clientKexInit_);
  HashString(context, serverKexInit_);
  HashString(context, hostKey_);
  HashMpint(context, eBytes_);
  HashMpint(context, fBytes_);
  HashMpint(context, kBytes_);
  SHA1Final(context, exchangeHash_.data());

  if (!VerifyDssSignature(hostKey_, signature_, exchangeHash_)) return ReplyOutcome::BadHostKey;
  if (!haveSessionId_) {
    sessionId_ = exchangeHash_;
    haveSessionId_ = true;
  }
  return ReplyOutcome::Accepted;
}

SSHDigest TSSHKeyExchange::HashWithSecret(std::span<const uint8_t> tail1,
                                          std::span<const uint8_t> tail2) const {
  SHA1Context context;
  SHA1Init(context);
  HashMpint(context, kBytes_);
  SHA1Update(context, exchangeHash_.data(), exchangeHash_.size());
  SHA1Update(context, tail1.data(), tail1.size());
  SHA1Update(context, tail2.data(), tail2.size());
  SSHDigest digest;
  SHA1Final(context, digest.data());
  return digest;
}

void TSSHKeyExchange::DeriveKeys(SSHDirectionKeys& clientToServer,
                                 SSHDirectionKeys& serverToClient) {
  for (size_t i = 0; i < digests_.size(); ++i) {
    const uint8_t letter = static_cast<uint8_t>('A' + i);
    digests_[i] = HashWithSecret({&letter, 1}, sessionId_);
  }
  // A 3DES key needs 24 bytes: the digest, then the first 4 bytes of
  // SHA-1(K, H, digest).
  auto cipherKey = [this](const SSHDigest& digest, std::array<uint8_t, 24>& key) {
    const SSHDigest more = HashWithSecret(digest, {});
    std::copy(digest.begin(), digest.end(), key.begin());
    std::copy(more.begin(), more.begin() + (key.size() - digest.size()),
              key.begin() + digest.size());
  };
  std::copy_n(digests_[0].begin(), clientToServer.iv.size(), clientToServer.iv.begin());
  std::copy_n(digests_[1].begin(), serverToClient.iv.size(), serverToClient.iv.begin());
  cipherKey(digests_[2], clientToServer.cipherKey);
  cipherKey(digests_[3], serverToClient.cipherKey);
  clientToServer.macKey = digests_[4];
  serverToClient.macKey = digests_[5];
}

}  // namespace quill
