#pragma once
// Verification of an "ssh-dss" host key signature (RFC 4253 section 6.6,
// FIPS 186-2 DSA over SHA-1).
#include <cstdint>
#include <span>

#include "crypto/sha1.h"

namespace quill {

// keyBlob: string "ssh-dss", mpint p, q, g, y. signatureBlob: string
// "ssh-dss", string r||s (40 bytes). The signed message is the exchange hash
// (DSA hashes it once more with SHA-1). Keys must have the DSA sizes SSH uses
// (p at most 1024 bits, q at most 160 bits); anything else, any parse failure
// and any bad signature give false.
bool VerifyDssSignature(std::span<const uint8_t> keyBlob, std::span<const uint8_t> signatureBlob,
                        std::span<const uint8_t> exchangeHash);

}  // namespace quill
