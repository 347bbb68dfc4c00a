#pragma once
// Three-key DES-EDE in CBC mode, the "3des-cbc" cipher of SSH-2.
#include <cstddef>
#include <cstdint>

namespace quill {

inline constexpr std::size_t kDESBlockSize = 8;
inline constexpr std::size_t kDESKeySize = 8;

enum class CipherDirection { Encrypting, Decrypting };

struct DESContext {
  // Sixteen round keys, two words each; stored in reverse order for decrypting
  // so that one block routine serves both directions.
  std::uint32_t subkeys[32];
  bool encrypting;
};

struct TripleDESContext {
  DESContext stages[3];  // applied in order; stages[0] tells the direction
};

// Encrypting: E_k3(D_k2(E_k1(block))). Decrypting: D_k1(E_k2(D_k3(block))).
void TripleDESInit(TripleDESContext& context, const std::uint8_t key1[kDESKeySize],
                   const std::uint8_t key2[kDESKeySize], const std::uint8_t key3[kDESKeySize],
                   CipherDirection direction);

// One CBC step on block, in place. The chaining value is left alone: the caller
// sets it to the ciphertext block (the result when encrypting, the input when
// decrypting) before the next block.
void TripleDESCBCBlock(const TripleDESContext& context, const std::uint8_t chain[kDESBlockSize],
                       std::uint8_t block[kDESBlockSize]);

}  // namespace quill
