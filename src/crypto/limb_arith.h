#pragma once
// Magnitude arithmetic on 64-bit limbs, least significant first, without
// leading zero limbs (zero is the empty vector). TBigInt keeps base-256
// digits; it converts to limbs for the arithmetic, which is where the time goes.
#include <cstdint>
#include <vector>

namespace quill::limb_arith {

using Limb = std::uint64_t;
using Limbs = std::vector<Limb>;

int Compare(const Limbs& a, const Limbs& b);
Limbs Add(const Limbs& a, const Limbs& b);
// a - b for a >= b; a borrow left over raises "Subtraction error".
Limbs Subtract(const Limbs& a, const Limbs& b);
Limbs Multiply(const Limbs& a, const Limbs& b);
// Long division (Knuth's algorithm D); divisor must not be zero.
void Divide(const Limbs& dividend, const Limbs& divisor, Limbs& quotient, Limbs& remainder);
// base^exponent mod modulus, exponent bits from the most significant of its
// top byte down; modulus must not be zero. exponentBytes is big-endian.
Limbs PowerAndMod(const Limbs& base, const std::vector<std::uint8_t>& exponentBytes,
                  const Limbs& modulus);

}  // namespace quill::limb_arith
