#include "ssh/key_exchange.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>

#include <algorithm>

#include "ssh/messages.h"
#include "ssh/public_key.h"
#include "ssh/wire_format.h"
#include "text/visible_text.h"

namespace quill {
namespace {

constexpr size_t kCookieSize = 16;
constexpr size_t kKexInitLists = 10;

std::vector<uint8_t> WithMessageNumber(uint8_t number, std::span<const uint8_t> data) {
  std::vector<uint8_t> whole;
  whole.reserve(data.size() + 1);
  whole.push_back(number);
  whole.insert(whole.end(), data.begin(), data.end());
  return whole;
}

std::string Join(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += ',';
    list += name;
  }
  return list;
}

// The first of ours that the server's list holds; empty when none.
std::string FirstCommon(const std::vector<std::string>& ours, std::string_view theirs) {
  for (const std::string& name : ours) {
    if (NameListContains(theirs, name)) return name;
  }
  return {};
}

class Hasher {
 public:
  explicit Hasher(std::string_view digest) : ctx_(EVP_MD_CTX_new()) {
    const std::string name(digest);
    EVP_MD* md = EVP_MD_fetch(nullptr, name.c_str(), nullptr);
    EVP_DigestInit_ex2(ctx_.get(), md, nullptr);
    EVP_MD_free(md);
  }
  void Raw(std::span<const uint8_t> bytes) { EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size()); }
  void String(std::span<const uint8_t> bytes) {
    uint8_t length[4];
    StoreUInt32BE(length, static_cast<uint32_t>(bytes.size()));
    Raw(length);
    Raw(bytes);
  }
  std::vector<uint8_t> Final() {
    std::vector<uint8_t> digest(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx_.get(), digest.data(), &length);
    digest.resize(length);
    return digest;
  }

 private:
  EvpMdCtx ctx_;
};

}  // namespace

SSHAlgorithms SSHAlgorithms::Defaults() {
  SSHAlgorithms lists;
  lists.kex = {"curve25519-sha256", "curve25519-sha256@libssh.org", "ecdh-sha2-nistp256", "ecdh-sha2-nistp384",
               "ecdh-sha2-nistp521", "diffie-hellman-group16-sha512", "diffie-hellman-group18-sha512",
               "diffie-hellman-group14-sha256", "diffie-hellman-group14-sha1", "diffie-hellman-group1-sha1"};
  lists.hostKey = {"ssh-ed25519", "ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384", "ecdsa-sha2-nistp521",
                   "rsa-sha2-512", "rsa-sha2-256", "ssh-rsa", "ssh-dss"};
  lists.cipher.assign(std::begin(kCipherPreference), std::end(kCipherPreference));
  lists.mac.assign(std::begin(kMacPreference), std::end(kMacPreference));
  return lists;
}

TSSHKeyExchange::TSSHKeyExchange(std::string_view clientIdentification, SSHAlgorithms algorithms)
    : algorithms_(std::move(algorithms)), clientIdent_(clientIdentification.begin(), clientIdentification.end()) {}

bool TSSHKeyExchange::SetServerIdentification(std::span<const uint8_t> line) {
  if (line.size() > kMaxTranscriptField) return false;
  serverIdent_.assign(line.begin(), line.end());
  return true;
}

void TSSHKeyExchange::PreferHostKeyTypes(const std::vector<std::string>& keyTypes) {
  std::stable_partition(algorithms_.hostKey.begin(), algorithms_.hostKey.end(), [&](const std::string& name) {
    return std::find(keyTypes.begin(), keyTypes.end(), KeyTypeOfAlgorithm(name)) != keyTypes.end();
  });
}

std::string TSSHKeyExchange::AcceptServerKexInit(TSSHPayload& payload) {
  const std::span<const uint8_t> data = payload.Data();
  if (data.size() + 1 > kMaxTranscriptField) return "KEXINIT message too long";
  SSHWireReader reader(data);
  reader.ReadBytes(kCookieSize);
  std::string_view lists[kKexInitLists];
  for (std::string_view& list : lists) list = AsText(reader.ReadString());
  reader.ReadBoolean();  // first_kex_packet_follows: a server never guesses first
  reader.ReadUInt32();   // reserved
  if (reader.Failed()) return "Malformed KEXINIT message";

  auto noCommon = [](const char* category, std::string_view offered) {
    return std::string("no common ") + category + "; server offers: " + VisibleText(offered);
  };
  SSHNegotiated chosen;
  chosen.kex = FirstCommon(algorithms_.kex, lists[0]);
  if (chosen.kex.empty()) return noCommon("key exchange", lists[0]);
  chosen.hostKey = FirstCommon(algorithms_.hostKey, lists[1]);
  if (chosen.hostKey.empty()) return noCommon("host key", lists[1]);
  chosen.cipherOut = FirstCommon(algorithms_.cipher, lists[2]);
  if (chosen.cipherOut.empty()) return noCommon("cipher", lists[2]);
  chosen.cipherIn = FirstCommon(algorithms_.cipher, lists[3]);
  if (chosen.cipherIn.empty()) return noCommon("cipher", lists[3]);
  if (!CipherIsAead(chosen.cipherOut)) {
    chosen.macOut = FirstCommon(algorithms_.mac, lists[4]);
    if (chosen.macOut.empty()) return noCommon("MAC", lists[4]);
  }
  if (!CipherIsAead(chosen.cipherIn)) {
    chosen.macIn = FirstCommon(algorithms_.mac, lists[5]);
    if (chosen.macIn.empty()) return noCommon("MAC", lists[5]);
  }
  for (size_t i : {6, 7}) {
    if (!NameListContains(lists[i], "none")) return noCommon("compression", lists[i]);
  }
  // Only the server's first KEXINIT can switch strict mode on.
  if (Initial() && !sentFirstKexInit_) strict_ = NameListContains(lists[0], kStrictKexServer);
  negotiated_ = std::move(chosen);
  serverKexInit_ = WithMessageNumber(kMsgKexInit, data);
  return {};
}

void TSSHKeyExchange::WriteClientKexInit(TSSHPayload& payload, TRandomGenerator& random) {
  payload.StartMessage(kMsgKexInit);
  uint8_t cookie[kCookieSize];
  random.RandomBytes(cookie, kCookieSize);
  for (uint8_t byte : cookie) payload.PutByte(byte);
  std::string kex = Join(algorithms_.kex);
  if (!sentFirstKexInit_) {
    // ext-info-c last: paramiko sends EXT_INFO only then.
    kex += "," + std::string(kStrictKexClient) + "," + std::string(kExtInfoClient);
    sentFirstKexInit_ = true;
  }
  const std::string ciphers = Join(algorithms_.cipher), macs = Join(algorithms_.mac);
  for (const std::string& list : {kex, Join(algorithms_.hostKey), ciphers, ciphers, macs, macs}) {
    payload.PutString(list);
  }
  payload.PutString("none");
  payload.PutString("none");
  payload.PutString("");  // languages, client to server
  payload.PutString("");  // and server to client
  payload.PutBoolean(false);  // first_kex_packet_follows
  payload.PutUInt32(0);       // reserved
  clientKexInit_ = WithMessageNumber(kMsgKexInit, payload.Data());
}

bool TSSHKeyExchange::WriteKexDHInit(TSSHPayload& payload) {
  agreement_ = MakeKeyAgreement(negotiated_.kex);
  clientValue_ = agreement_ ? agreement_->Start() : std::vector<uint8_t>{};
  if (clientValue_.size() < 4) return false;
  payload.StartMessage(kMsgKexDHInit);
  payload.PutBuffer(std::span<const uint8_t>(clientValue_).subspan(4));
  return true;
}

TSSHKeyExchange::ReplyOutcome TSSHKeyExchange::AcceptKexDHReply(TSSHPayload& payload) {
  SSHWireReader reader(payload.Data());
  const std::span<const uint8_t> hostKey = reader.ReadString();
  const std::span<const uint8_t> serverValue = reader.ReadString();
  const std::span<const uint8_t> signature = reader.ReadString();
  if (reader.Failed() || hostKey.size() > kMaxTranscriptField || signature.size() > kMaxTranscriptField ||
      !agreement_) {
    return ReplyOutcome::Malformed;
  }
  hostKey_.assign(hostKey.begin(), hostKey.end());

  problem_ = agreement_->Finish(serverValue, secret_);
  agreement_.reset();
  if (!problem_.empty()) return ReplyOutcome::BadDHValue;

  Hasher hash(KexDigestName(negotiated_.kex));
  hash.String(clientIdent_);
  hash.String(serverIdent_);
  hash.String(clientKexInit_);
  hash.String(serverKexInit_);
  hash.String(hostKey_);
  hash.Raw(clientValue_);
  hash.String(serverValue);  // Q_S or f, as the server encoded it
  std::vector<uint8_t> k = MpintField(secret_);
  hash.Raw(k);
  WipeBytes(k.data(), k.size());
  exchangeHash_ = hash.Final();

  problem_ = VerifySignature(negotiated_.hostKey, hostKey_, signature, exchangeHash_);
  if (!problem_.empty()) return ReplyOutcome::BadHostKey;
  if (sessionId_.empty()) sessionId_ = exchangeHash_;
  return ReplyOutcome::Accepted;
}

std::string TSSHKeyExchange::HostKeyType() const { return std::string(KeyBlobType(hostKey_)); }

SecretBytes TSSHKeyExchange::DeriveKey(char letter, size_t size) const {
  SecretBytes key(size);
  if (size == 0) return key;
  std::vector<uint8_t> k = MpintField(secret_);
  std::string digest(KexDigestName(negotiated_.kex));
  char type[2] = {letter, 0};
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest.data(), 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, k.data(), k.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SSHKDF_XCGHASH, const_cast<uint8_t*>(exchangeHash_.data()),
                                        exchangeHash_.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SSHKDF_SESSION_ID, const_cast<uint8_t*>(sessionId_.data()),
                                        sessionId_.size()),
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_SSHKDF_TYPE, type, 1),
      OSSL_PARAM_construct_end()};
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "SSHKDF", nullptr);
  EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
  EVP_KDF_derive(ctx, key.data(), key.size(), params);
  EVP_KDF_CTX_free(ctx);
  EVP_KDF_free(kdf);
  WipeBytes(k.data(), k.size());
  return key;
}

void TSSHKeyExchange::DeriveKeys(SSHTransformKeys& clientToServer, SSHTransformKeys& serverToClient) {
  const size_t digestSize = exchangeHash_.size();
  // Each key is derived at least one digest long, so that the digests A..F
  // can be shown to tests; the transforms take what they need.
  auto derive = [&](size_t index, size_t size) {
    SecretBytes key = DeriveKey(static_cast<char>('A' + index), std::max(size, digestSize));
    digests_[index].assign(key.data(), key.data() + digestSize);
    key.Resize(size);
    return key;
  };
  clientToServer.cipher = negotiated_.cipherOut;
  serverToClient.cipher = negotiated_.cipherIn;
  clientToServer.mac = negotiated_.macOut;
  serverToClient.mac = negotiated_.macIn;
  clientToServer.iv = derive(0, CipherIvSize(negotiated_.cipherOut));
  serverToClient.iv = derive(1, CipherIvSize(negotiated_.cipherIn));
  clientToServer.key = derive(2, CipherKeySize(negotiated_.cipherOut));
  serverToClient.key = derive(3, CipherKeySize(negotiated_.cipherIn));
  clientToServer.macKey = derive(4, MacKeySize(negotiated_.macOut));
  serverToClient.macKey = derive(5, MacKeySize(negotiated_.macIn));
  secret_.Wipe();
}

}  // namespace quill
