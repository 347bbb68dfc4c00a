#include "crypto/limb_arith.h"

#include <bit>

#include "crypto/big_int.h"

namespace quill::limb_arith {

namespace {

using Wide = unsigned __int128;

void DropLeadingZeros(Limbs& x) {
  while (!x.empty() && x.back() == 0) x.pop_back();
}

// x << shift for 0 <= shift < 64, with one extra limb for the bits pushed out.
Limbs ShiftLeft(const Limbs& x, int shift) {
  Limbs out(x.size() + 1, 0);
  for (std::size_t i = 0; i < x.size(); ++i) {
    out[i] |= x[i] << shift;
    if (shift > 0) out[i + 1] = x[i] >> (64 - shift);
  }
  return out;
}

Limbs ShiftRight(const Limbs& x, std::size_t count, int shift) {
  Limbs out(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = x[i] >> shift;
    if (shift > 0 && i + 1 < x.size()) out[i] |= x[i + 1] << (64 - shift);
  }
  DropLeadingZeros(out);
  return out;
}

void DivideBySingleLimb(const Limbs& dividend, Limb divisor, Limbs& quotient, Limbs& remainder) {
  quotient.assign(dividend.size(), 0);
  Limb rest = 0;
  for (std::size_t i = dividend.size(); i-- > 0;) {
    Wide current = (static_cast<Wide>(rest) << 64) | dividend[i];
    quotient[i] = static_cast<Limb>(current / divisor);
    rest = static_cast<Limb>(current % divisor);
  }
  DropLeadingZeros(quotient);
  remainder.clear();
  if (rest != 0) remainder.push_back(rest);
}

}  // namespace

int Compare(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Limbs Add(const Limbs& a, const Limbs& b) {
  const Limbs& longer = a.size() >= b.size() ? a : b;
  const Limbs& shorter = a.size() >= b.size() ? b : a;
  Limbs sum(longer.size() + 1, 0);
  Limb carry = 0;
  for (std::size_t i = 0; i < longer.size(); ++i) {
    Wide t = static_cast<Wide>(longer[i]) + (i < shorter.size() ? shorter[i] : 0) + carry;
    sum[i] = static_cast<Limb>(t);
    carry = static_cast<Limb>(t >> 64);
  }
  sum[longer.size()] = carry;
  DropLeadingZeros(sum);
  return sum;
}

Limbs Subtract(const Limbs& a, const Limbs& b) {
  Limbs difference(a.size(), 0);
  Limb borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    Wide t = static_cast<Wide>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
    difference[i] = static_cast<Limb>(t);
    borrow = (t >> 64) != 0 ? 1 : 0;
  }
  if (borrow != 0 || b.size() > a.size()) throw TBigIntError("Subtraction error");
  DropLeadingZeros(difference);
  return difference;
}

Limbs Multiply(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  Limbs product(a.size() + b.size(), 0);
  for (std::size_t j = 0; j < b.size(); ++j) {
    Limb carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      Wide t = static_cast<Wide>(a[i]) * b[j] + product[i + j] + carry;
      product[i + j] = static_cast<Limb>(t);
      carry = static_cast<Limb>(t >> 64);
    }
    product[j + a.size()] = carry;
  }
  DropLeadingZeros(product);
  return product;
}

void Divide(const Limbs& dividend, const Limbs& divisor, Limbs& quotient, Limbs& remainder) {
  if (divisor.back() == 0) throw TBigIntError("Factor is zero");
  if (Compare(dividend, divisor) < 0) {
    quotient.clear();
    remainder = dividend;
    return;
  }
  if (divisor.size() == 1) {
    DivideBySingleLimb(dividend, divisor[0], quotient, remainder);
    return;
  }
  // Normalise so that the divisor's top limb has its top bit set; then each
  // quotient limb estimated from the top two limbs is at most two too large.
  const int shift = std::countl_zero(divisor.back());
  const std::size_t n = divisor.size();
  const std::size_t m = dividend.size() - n;
  Limbs v = ShiftLeft(divisor, shift);
  v.pop_back();
  Limbs u = ShiftLeft(dividend, shift);
  quotient.assign(m + 1, 0);

  for (std::size_t j = m + 1; j-- > 0;) {
    Wide top = (static_cast<Wide>(u[j + n]) << 64) | u[j + n - 1];
    Wide estimate = top / v[n - 1];
    Wide rest = top % v[n - 1];
    while ((estimate >> 64) != 0 ||
           estimate * v[n - 2] > ((rest << 64) | u[j + n - 2])) {
      --estimate;
      rest += v[n - 1];
      if ((rest >> 64) != 0) break;
    }
    // u[j .. j+n] -= estimate * v
    Limb carry = 0;
    Limb borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
      Wide product = estimate * v[i] + carry;
      carry = static_cast<Limb>(product >> 64);
      Wide t = static_cast<Wide>(u[i + j]) - static_cast<Limb>(product) - borrow;
      u[i + j] = static_cast<Limb>(t);
      borrow = (t >> 64) != 0 ? 1 : 0;
    }
    Wide t = static_cast<Wide>(u[j + n]) - carry - borrow;
    u[j + n] = static_cast<Limb>(t);
    if ((t >> 64) != 0) {
      // The estimate was one too large: add the divisor back once; the carry
      // out of the top limb cancels the borrow.
      --estimate;
      Limb addCarry = 0;
      for (std::size_t i = 0; i < n; ++i) {
        Wide s = static_cast<Wide>(u[i + j]) + v[i] + addCarry;
        u[i + j] = static_cast<Limb>(s);
        addCarry = static_cast<Limb>(s >> 64);
      }
      Wide s = static_cast<Wide>(u[j + n]) + addCarry;
      u[j + n] = static_cast<Limb>(s);
      if ((s >> 64) == 0) throw TBigIntError("Quotient process error");
    }
    quotient[j] = static_cast<Limb>(estimate);
  }
  DropLeadingZeros(quotient);
  remainder = ShiftRight(u, n, shift);
}

Limbs PowerAndMod(const Limbs& base, const std::vector<std::uint8_t>& exponentBytes,
                  const Limbs& modulus) {
  Limbs result{1};
  Limbs quotient;
  auto reduce = [&](const Limbs& x) {
    Limbs remainder;
    Divide(x, modulus, quotient, remainder);
    return remainder;
  };
  for (std::uint8_t digit : exponentBytes) {
    for (int bit = 7; bit >= 0; --bit) {
      result = reduce(Multiply(result, result));
      if ((digit >> bit) & 1) result = reduce(Multiply(result, base));
    }
  }
  return result;
}

}  // namespace quill::limb_arith
