#include "crypto/big_int.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "crypto/limb_arith.h"
#include "crypto/random.h"

namespace quill {

namespace {

constexpr int kDefaultCapacity = 64;

}  // namespace

using limb_arith::Limb;
using limb_arith::Limbs;

// Value's digits as limbs (magnitude only).
Limbs TBigInt::ToLimbs(const TBigInt& value) {
  Limbs limbs((static_cast<std::size_t>(value.FUsed) + 7) / 8, 0);
  for (int i = 0; i < value.FUsed; ++i) {
    limbs[static_cast<std::size_t>(i) / 8] |= static_cast<Limb>(value.FDigits[i]) << (8 * (i % 8));
  }
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  return limbs;
}

// A trimmed value; zero has one zero digit and is never negative.
TBigInt TBigInt::FromLimbs(const Limbs& limbs, bool sign) {
  int used = 1;
  if (!limbs.empty()) {
    int topBytes = (64 - std::countl_zero(limbs.back()) + 7) / 8;
    used = static_cast<int>(limbs.size() - 1) * 8 + topBytes;
  }
  TBigInt value(used);
  for (int i = 0; i < used && !limbs.empty(); ++i) {
    value.FDigits[i] = static_cast<std::uint8_t>(limbs[static_cast<std::size_t>(i) / 8] >> (8 * (i % 8)));
  }
  value.FUsed = used;
  value.FSign = sign || limbs.empty();
  return value;
}

// a + b, with b's sign given (flipped when subtracting).
TBigInt TBigInt::SignedSum(const TBigInt& a, const TBigInt& b, bool bSign) {
  Limbs x = ToLimbs(a);
  Limbs y = ToLimbs(b);
  if (a.FSign == bSign) return FromLimbs(limb_arith::Add(x, y), a.FSign);
  int order = limb_arith::Compare(x, y);
  if (order == 0) return FromLimbs({}, true);
  if (order > 0) return FromLimbs(limb_arith::Subtract(x, y), a.FSign);
  return FromLimbs(limb_arith::Subtract(y, x), bSign);
}

TBigInt::TBigInt(int capacity)
    : FDigits(static_cast<std::size_t>(capacity > 0 ? capacity : kDefaultCapacity), 0) {}

TBigInt::TBigInt(const TBigInt& other) = default;
TBigInt& TBigInt::operator=(const TBigInt& other) = default;

TBigInt::TBigInt(TBigInt&& other) noexcept
    : FSign(other.FSign), FUsed(other.FUsed), FDigits(std::move(other.FDigits)) {
  other.FSign = true;
  other.FUsed = 0;
  other.FDigits.clear();
}

TBigInt& TBigInt::operator=(TBigInt&& other) noexcept {
  if (this != &other) {
    FSign = other.FSign;
    FUsed = other.FUsed;
    FDigits = std::move(other.FDigits);
    other.FSign = true;
    other.FUsed = 0;
    other.FDigits.clear();
  }
  return *this;
}

std::uint8_t TBigInt::Digit(int i) const { return i >= 0 && i < FUsed ? FDigits[i] : 0; }

void TBigInt::CheckNumber() const {
  if (FDigits.empty()) throw TBigIntError("Buffer not assigned");
  if (FUsed <= 0) throw TBigIntError("No Number");
}

void TBigInt::ClearFor(int digits) {
  // A moved-from value gets a fresh buffer of the default size.
  int capacity = std::max(digits, FDigits.empty() ? kDefaultCapacity : Capacity());
  if (capacity != Capacity()) {
    FDigits.assign(static_cast<std::size_t>(capacity), 0);
    FSign = true;
    FUsed = 0;
  } else {
    Clear();
  }
}

void TBigInt::Clear() {
  FSign = true;
  FUsed = 0;
  std::fill(FDigits.begin(), FDigits.end(), 0);
}

void TBigInt::LoadBytes(const std::uint8_t* bytes, int n) {
  n = std::max(n, 0);
  ClearFor(n);
  if (n > 0) std::memcpy(FDigits.data(), bytes, static_cast<std::size_t>(n));
  FUsed = n;
}

int TBigInt::StoreBytes(std::uint8_t* destination, int max) const {
  int count = std::clamp(FUsed, 0, std::max(max, 0));
  if (count > 0) std::memcpy(destination, FDigits.data(), static_cast<std::size_t>(count));
  return count;
}

void TBigInt::ReverseBytes() {
  CheckNumber();
  std::reverse(FDigits.begin(), FDigits.begin() + FUsed);
}

void TBigInt::Trim() {
  CheckNumber();
  while (FUsed > 1 && FDigits[FUsed - 1] == 0) --FUsed;
}

void TBigInt::Copy(const TBigInt& source) {
  if (&source == this) return;
  LoadBytes(source.FDigits.data(), source.FUsed);
  FSign = source.FSign;
}

void TBigInt::RandomFill(int n) {
  n = std::max(n, 0);
  ClearFor(n);
  TRandomGenerator generator;
  generator.RandomBytes(FDigits.data(), static_cast<std::size_t>(n));
  FUsed = n;
}

bool TBigInt::IsZero() const {
  return std::all_of(FDigits.begin(), FDigits.begin() + FUsed, [](std::uint8_t d) { return d == 0; });
}

void TBigInt::LoadBigEndian(const std::uint8_t* bytes, int n) {
  LoadBytes(bytes, n);
  ReverseBytes();
  Trim();
}

std::vector<std::uint8_t> TBigInt::StoreBigEndian() {
  Trim();
  ReverseBytes();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(FUsed));
  StoreBytes(bytes.data(), FUsed);
  ReverseBytes();
  return bytes;
}

TBigInt TBigInt::Add(const TBigInt& a, const TBigInt& b) {
  a.CheckNumber();
  b.CheckNumber();
  return SignedSum(a, b, b.FSign);
}

TBigInt TBigInt::Subtract(const TBigInt& a, const TBigInt& b) {
  a.CheckNumber();
  b.CheckNumber();
  return SignedSum(a, b, !b.FSign);
}

TBigInt TBigInt::Multiply(const TBigInt& a, const TBigInt& b) {
  a.CheckNumber();
  b.CheckNumber();
  return FromLimbs(limb_arith::Multiply(ToLimbs(a), ToLimbs(b)), a.FSign == b.FSign);
}

void TBigInt::Divide(const TBigInt& dividend, const TBigInt& divisor, TBigInt& quotient,
                     TBigInt& remainder) {
  dividend.CheckNumber();
  divisor.CheckNumber();
  if (divisor.IsZero()) throw TBigIntError("Division by zero");
  Limbs q;
  Limbs r;
  limb_arith::Divide(ToLimbs(dividend), ToLimbs(divisor), q, r);
  quotient = FromLimbs(q, dividend.FSign == divisor.FSign);
  remainder = FromLimbs(r, dividend.FSign);
}

TBigInt TBigInt::Remainder(const TBigInt& dividend, const TBigInt& divisor) {
  TBigInt quotient;
  TBigInt remainder;
  Divide(dividend, divisor, quotient, remainder);
  return remainder;
}

int TBigInt::Compare(const TBigInt& a, const TBigInt& b) {
  a.CheckNumber();
  b.CheckNumber();
  bool aZero = a.IsZero();
  bool bZero = b.IsZero();
  bool aNonNegative = a.FSign || aZero;
  bool bNonNegative = b.FSign || bZero;
  if (aNonNegative != bNonNegative) return aNonNegative ? 1 : -1;
  int magnitude = limb_arith::Compare(ToLimbs(a), ToLimbs(b));
  return aNonNegative ? magnitude : -magnitude;
}

void TBigInt::PowerAndMod(const TBigInt& exponent, const TBigInt& modulus) {
  CheckNumber();
  exponent.CheckNumber();
  modulus.CheckNumber();
  if (exponent.IsZero()) {
    const std::uint8_t one = 1;
    LoadBytes(&one, 1);
    return;
  }
  if (modulus.IsZero()) throw TBigIntError("Division by zero");
  std::vector<std::uint8_t> exponentBytes(exponent.FDigits.begin(),
                                          exponent.FDigits.begin() + exponent.FUsed);
  std::reverse(exponentBytes.begin(), exponentBytes.end());
  *this = FromLimbs(limb_arith::PowerAndMod(ToLimbs(*this), exponentBytes, ToLimbs(modulus)), true);
}

TBigInt TBigInt::ModInverse(const TBigInt& value, const TBigInt& prime) {
  const std::uint8_t two = 2;
  TBigInt twoValue;
  twoValue.LoadBytes(&two, 1);
  // No inverse exists modulo 0 or 1.
  if (Compare(prime, twoValue) < 0) throw TBigIntError("Division by zero");
  TBigInt result(value);
  result.PowerAndMod(Subtract(prime, twoValue), prime);
  return result;
}

}  // namespace quill
