#pragma once
// Base64 (RFC 4648, standard alphabet) as OpenSSH writes it in key files and
// known_hosts lines.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// Encodes with '=' padding, or without it (fingerprints are printed unpadded).
std::string Base64Encode(std::span<const uint8_t> data, bool padded = true);

// Decodes padded or unpadded text. Anything else (a foreign character, whitespace,
// misplaced padding, a length that cannot come from encoding, non-zero spare bits)
// gives nothing, so a damaged key never compares equal to a good one by accident.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace quill
