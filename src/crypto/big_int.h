#pragma once
// Non-negative-in-practice big integers for Diffie-Hellman and DSA: a sign and
// base-256 digits, least significant first. Errors are TBigIntError exceptions
// whose text is one of the fixed messages below.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace quill {

// Texts: "Buffer not assigned", "No Number", "Subtraction error",
// "Division by zero", "Quotient process error", "Factor is zero".
class TBigIntError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBigInt {
 public:
  // capacity in bytes; 0 or less means 64. A new value has no digits yet.
  explicit TBigInt(int capacity = 0);
  TBigInt(const TBigInt& other);
  TBigInt& operator=(const TBigInt& other);
  // A moved-from value has no digit buffer: using it raises "Buffer not assigned".
  TBigInt(TBigInt&& other) noexcept;
  TBigInt& operator=(TBigInt&& other) noexcept;
  ~TBigInt() = default;

  bool Sign() const { return FSign; }  // true for zero or above
  int Used() const { return FUsed; }
  int Capacity() const { return static_cast<int>(FDigits.size()); }
  // Digit i (least significant first); 0 at and above Used().
  std::uint8_t Digit(int i) const;

  void Clear();
  // digit i := bytes[i]; used := n.
  void LoadBytes(const std::uint8_t* bytes, int n);
  // Copies min(used, max) digits, digit 0 first; returns the count.
  int StoreBytes(std::uint8_t* destination, int max) const;
  void ReverseBytes();
  // Drops most significant zero digits, keeping at least one.
  void Trim();
  void Copy(const TBigInt& source);
  // n digits from a fresh TRandomGenerator.
  void RandomFill(int n);
  // value := value^exponent mod modulus.
  void PowerAndMod(const TBigInt& exponent, const TBigInt& modulus);

  // Big-endian bytes (an mpint body) to value: LoadBytes, ReverseBytes, Trim.
  void LoadBigEndian(const std::uint8_t* bytes, int n);
  // Value to big-endian bytes without leading zeros (a single 0 for zero):
  // Trim, ReverseBytes, StoreBytes, ReverseBytes.
  std::vector<std::uint8_t> StoreBigEndian();

  bool IsZero() const;

  // Signed arithmetic; operands must hold digits ("No Number" otherwise).
  static TBigInt Add(const TBigInt& a, const TBigInt& b);
  static TBigInt Subtract(const TBigInt& a, const TBigInt& b);
  static TBigInt Multiply(const TBigInt& a, const TBigInt& b);
  // Quotient and remainder of the magnitudes; the quotient is negative when the
  // signs differ, the remainder takes the dividend's sign.
  static void Divide(const TBigInt& dividend, const TBigInt& divisor, TBigInt& quotient,
                     TBigInt& remainder);
  static TBigInt Remainder(const TBigInt& dividend, const TBigInt& divisor);
  // Signed comparison: -1, 0 or 1.
  static int Compare(const TBigInt& a, const TBigInt& b);
  // value^(prime - 2) mod prime: the inverse modulo a prime.
  static TBigInt ModInverse(const TBigInt& value, const TBigInt& prime);

 private:
  void CheckNumber() const;
  // Clear, with room for at least digits digits.
  void ClearFor(int digits);
  // Arithmetic runs on 64-bit limbs, least significant first.
  static std::vector<std::uint64_t> ToLimbs(const TBigInt& value);
  static TBigInt FromLimbs(const std::vector<std::uint64_t>& limbs, bool sign);
  static TBigInt SignedSum(const TBigInt& a, const TBigInt& b, bool bSign);

  bool FSign = true;
  int FUsed = 0;
  std::vector<std::uint8_t> FDigits;  // FDigits.size() is the capacity
};

}  // namespace quill
