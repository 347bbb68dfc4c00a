// Our primitives against OpenSSL's on this machine, in one run: SHA-1, MD5,
// 3DES-CBC both ways and HMAC-SHA1 on 16 KB, and the Diffie-Hellman step
// (1024-bit modulus, 512-bit exponent), timed in thread CPU time. Prints one
// row per case with the speed ratio (ours / OpenSSL) and the goal it is held to.
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "crypto/big_int.h"
#include "crypto/des.h"
#include "crypto/hmac.h"
#include "crypto/md5.h"
#include "crypto/sha1.h"

namespace {

// Thread CPU time, so that other processes on a busy machine do not count.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kPacketSize = 16 * 1024;

// Batch size that makes one timed batch of work last about 20 ms.
int BatchFor(const std::function<void()>& work) {
  int batch = 1;
  for (;;) {
    double start = CpuSeconds();
    for (int i = 0; i < batch; ++i) work();
    if (CpuSeconds() - start > 0.02) return batch;
    batch *= 2;
  }
}

double SecondsPerCall(const std::function<void()>& work, int batch) {
  double start = CpuSeconds();
  for (int i = 0; i < batch; ++i) work();
  return (CpuSeconds() - start) / batch;
}

// Best time per call of each side, timing them in alternation so that a
// change in machine load hits both alike.
std::pair<double, double> BestSeconds(const std::function<void()>& ours,
                                      const std::function<void()>& theirs) {
  int oursBatch = BatchFor(ours);
  int theirBatch = BatchFor(theirs);
  double bestOurs = 1e9, bestTheirs = 1e9;
  for (int round = 0; round < 25; ++round) {
    bestOurs = std::min(bestOurs, SecondsPerCall(ours, oursBatch));
    bestTheirs = std::min(bestTheirs, SecondsPerCall(theirs, theirBatch));
  }
  return {bestOurs, bestTheirs};
}

Bytes RandomBytes(std::mt19937& engine, std::size_t n) {
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(engine());
  return out;
}

void EVPDigest(const EVP_MD* md, const Bytes& data, std::uint8_t* out) {
  unsigned length = 0;
  EVP_Digest(data.data(), data.size(), out, &length, md, nullptr);
}

// One row: ours and OpenSSL's time per call and the speed ratio against the
// goal. bytes > 0 prints throughput, otherwise milliseconds per call.
void Report(const char* name, std::pair<double, double> seconds, double goal, std::size_t bytes) {
  auto [ours, theirs] = seconds;
  double ratio = theirs / ours;
  if (bytes > 0) {
    std::printf("%-22s %10.1f MB/s %10.1f MB/s %8.2fx   >= %.2fx  %s\n", name, bytes / ours / 1e6,
                bytes / theirs / 1e6, ratio, goal, ratio >= goal ? "met" : "MISSED");
  } else {
    std::printf("%-22s %10.3f ms   %10.3f ms   %8.2fx   >= %.2fx  %s\n", name, ours * 1e3,
                theirs * 1e3, ratio, goal, ratio >= goal ? "met" : "MISSED");
  }
}

}  // namespace

int main() {
  using namespace quill;
  std::mt19937 engine(7);
  Bytes packet = RandomBytes(engine, kPacketSize);
  std::uint8_t digest[64];

  std::printf("%-22s %15s %15s %9s   %s\n", "case", "ours", "OpenSSL", "ratio", "goal");

  Report("SHA-1 16 KB",
         BestSeconds([&] { SHA1Digest(packet.data(), packet.size(), digest); },
                     [&] { EVPDigest(EVP_sha1(), packet, digest); }),
         0.5, kPacketSize);

  Report("MD5 16 KB",
         BestSeconds(
             [&] {
               MD5Context context;
               MD5Init(context);
               MD5Update(context, packet.data(), packet.size());
               MD5Final(context, digest);
             },
             [&] { EVPDigest(EVP_md5(), packet, digest); }),
         0.8, kPacketSize);

  // 3DES-CBC the way the packet layer runs it: one call per block, the
  // chaining value carried by the caller; OpenSSL continues one context.
  Bytes key = RandomBytes(engine, 24);
  Bytes iv = RandomBytes(engine, 8);
  Bytes work = packet;
  Bytes out(work.size());
  for (bool encrypting : {true, false}) {
    TripleDESContext ours;
    TripleDESInit(ours, key.data(), key.data() + 8, key.data() + 16,
                  encrypting ? CipherDirection::Encrypting : CipherDirection::Decrypting);
    std::uint8_t chain[8];
    std::copy(iv.begin(), iv.end(), chain);
    EVP_CIPHER_CTX* theirs = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(theirs, EVP_des_ede3_cbc(), nullptr, key.data(), iv.data(), encrypting ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(theirs, 0);
    Report(encrypting ? "3DES-CBC encrypt 16 KB" : "3DES-CBC decrypt 16 KB",
           BestSeconds(
               [&] {
                 for (std::size_t off = 0; off < work.size(); off += 8) {
                   std::uint8_t* block = work.data() + off;
                   std::uint8_t input[8];
                   std::copy(block, block + 8, input);
                   TripleDESCBCBlock(ours, chain, block);
                   std::copy(encrypting ? block : input, (encrypting ? block : input) + 8, chain);
                 }
               },
               [&] {
                 int length = 0;
                 EVP_CipherUpdate(theirs, out.data(), &length, work.data(), static_cast<int>(work.size()));
               }),
           0.9, kPacketSize);
    EVP_CIPHER_CTX_free(theirs);
  }

  Bytes macKey = RandomBytes(engine, kHmacKeySize);
  std::uint8_t inner[kHmacPadSize], outer[kHmacPadSize];
  BuildHmacPads(macKey.data(), inner, outer);
  Report("HMAC-SHA1 16 KB",
         BestSeconds([&] { HmacSha1(packet.data(), packet.size(), inner, outer, digest); },
                     [&] {
                       unsigned length = 0;
                       HMAC(EVP_sha1(), macKey.data(), static_cast<int>(macKey.size()), packet.data(),
                            packet.size(), digest, &length);
                     }),
         0.5, kPacketSize);

  // x^e mod m with a random 1024-bit odd modulus and base, 512-bit exponent.
  Bytes modulus = RandomBytes(engine, 128);
  modulus[0] |= 0x80;
  modulus[127] |= 1;
  Bytes base = RandomBytes(engine, 128);
  base[0] &= 0x7f;
  Bytes exponent = RandomBytes(engine, 64);
  TBigInt m, b, e, result;
  m.LoadBigEndian(modulus.data(), 128);
  b.LoadBigEndian(base.data(), 128);
  e.LoadBigEndian(exponent.data(), 64);
  BIGNUM* bm = BN_bin2bn(modulus.data(), 128, nullptr);
  BIGNUM* bb = BN_bin2bn(base.data(), 128, nullptr);
  BIGNUM* be = BN_bin2bn(exponent.data(), 64, nullptr);
  BIGNUM* br = BN_new();
  BN_CTX* bnContext = BN_CTX_new();
  Report("PowerAndMod 1024/512",
         BestSeconds(
             [&] {
               result.Copy(b);
               result.PowerAndMod(e, m);
             },
             [&] { BN_mod_exp(br, bb, be, bm, bnContext); }),
         0.05, 0);
  BN_CTX_free(bnContext);
  for (BIGNUM* bn : {bm, bb, be, br}) BN_free(bn);
  return 0;
}
