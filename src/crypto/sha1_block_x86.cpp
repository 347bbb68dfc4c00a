// SHA-1 blocks with the x86 SHA extensions: four rounds per sha1rnds4, the
// message schedule by sha1msg1/sha1msg2.
#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>

#include <utility>

#include "crypto/sha1_block.h"

namespace quill {

namespace {

#define QM_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))

struct Registers {
  __m128i abcd;
  __m128i e[2];
  __m128i message[4];
};

// Rounds 4g .. 4g+3. message[g % 4] holds their schedule words; the other
// three are advanced so each is complete when its group comes.
template <int G>
QM_SHA_TARGET inline __attribute__((always_inline)) void RoundGroup(Registers& r) {
  __m128i& current = r.message[G % 4];
  if constexpr (G == 0) {
    r.e[0] = _mm_add_epi32(r.e[0], current);
  } else {
    r.e[G % 2] = _mm_sha1nexte_epu32(r.e[G % 2], current);
  }
  r.e[1 - G % 2] = r.abcd;
  if constexpr (G >= 3 && G <= 18) r.message[(G + 1) % 4] = _mm_sha1msg2_epu32(r.message[(G + 1) % 4], current);
  r.abcd = _mm_sha1rnds4_epu32(r.abcd, r.e[G % 2], G / 5);
  if constexpr (G >= 1 && G <= 16) r.message[(G + 3) % 4] = _mm_sha1msg1_epu32(r.message[(G + 3) % 4], current);
  if constexpr (G >= 2 && G <= 17) r.message[(G + 2) % 4] = _mm_xor_si128(r.message[(G + 2) % 4], current);
}

template <std::size_t... G>
QM_SHA_TARGET inline __attribute__((always_inline)) void AllRounds(Registers& r, std::index_sequence<G...>) {
  (RoundGroup<static_cast<int>(G)>(r), ...);
}

QM_SHA_TARGET void ProcessBlocksSHA(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  const __m128i byteSwap = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
  Registers r;
  r.abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
  __m128i e = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
  for (; count > 0; --count, blocks += 64) {
    const __m128i savedAbcd = r.abcd;
    const __m128i savedE = e;
    r.e[0] = e;
    for (int i = 0; i < 4; ++i) {
      r.message[i] = _mm_shuffle_epi8(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), byteSwap);
    }
    AllRounds(r, std::make_index_sequence<20>{});
    e = _mm_sha1nexte_epu32(r.e[0], savedE);
    r.abcd = _mm_add_epi32(r.abcd, savedAbcd);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(r.abcd, 0x1B));
  state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e, 3));
}

bool ProcessorHasSHA() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  bool ssse3 = (c >> 9) & 1;
  bool sse41 = (c >> 19) & 1;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  bool sha = (b >> 29) & 1;
  return ssse3 && sse41 && sha;
}

}  // namespace

void SHA1ProcessBlocks(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
  static const bool hasSHA = ProcessorHasSHA();
  if (hasSHA) {
    ProcessBlocksSHA(state, blocks, count);
  } else {
    SHA1ProcessBlocksPortable(state, blocks, count);
  }
}

}  // namespace quill

#endif  // __x86_64__
