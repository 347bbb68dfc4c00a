#pragma once
// Verification of an "ssh-dss" host key signature (RFC 4253 section 6.6,
// FIPS 186-2 DSA over SHA-1).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "crypto/big_int.h"

namespace quill {

struct DssPublicKey {
  TBigInt p, q, g, y;
};

// keyBlob: string "ssh-dss", mpint p, q, g, y. Only the shape OpenSSH gives
// its keys is taken: p of 1024 bits and q a prime of 160 bits, with g and y
// strictly between 1 and p and both of order q (g^q = y^q = 1 mod p). A key
// without it (g = 1, say) could verify signatures anyone can make. Otherwise
// returns nothing and why in problem ("ssh-dss key with a 23-bit p refused: ...").
std::optional<DssPublicKey> LoadDssKey(std::span<const uint8_t> keyBlob, std::string& problem);

// signatureBlob: string "ssh-dss", string r||s (40 bytes). The signed message
// is the exchange hash (DSA hashes it once more with SHA-1). Any parse failure
// and any bad signature give false.
bool VerifyDssSignature(const DssPublicKey& key, std::span<const uint8_t> signatureBlob,
                        std::span<const uint8_t> exchangeHash);

}  // namespace quill
