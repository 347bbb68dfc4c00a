#pragma once
// bcrypt_pbkdf, the key derivation OpenSSH uses for passphrase-protected
// private keys: SHA-512 of the passphrase and salt fed through the expensive
// Blowfish key schedule ("eksblowfish"), rounds times, the outputs spread
// over the key bytes.
#include <cstddef>
#include <cstdint>
#include <span>

namespace quill {

inline constexpr size_t kBlowfishStateWords = 18 + 4 * 256;
extern const uint32_t kBlowfishPi[kBlowfishStateWords];

// Fills key; false for zero rounds, an empty salt or a key over 1024 bytes.
bool BcryptPbkdf(std::span<const uint8_t> passphrase, std::span<const uint8_t> salt, uint32_t rounds,
                 std::span<uint8_t> key);

}  // namespace quill
