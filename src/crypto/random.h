#pragma once
// Random source for the SSH client: a clock-seeded 32-bit shift register and
// an MD5 generator seeded from it and from the operating system.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace quill {

// Raised when the operating system's random source cannot be read.
class TRandomSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TShiftRegisterRandom {
 public:
  // Seeds from the local time and the process-wide seeding counter.
  TShiftRegisterRandom();
  // A register with a known start value (not zero), for reproducible output.
  explicit TShiftRegisterRandom(std::uint32_t start);

  // Each byte from 8 steps, the first output bit most significant.
  void FillBytes(std::uint8_t* destination, std::size_t n);

 private:
  std::uint32_t FRegister;
};

class TRandomGenerator {
 public:
  // Seeds from a fresh TShiftRegisterRandom and getrandom(); throws
  // TRandomSourceError when getrandom fails.
  TRandomGenerator();
  // A generator with a known seed, for reproducible output.
  explicit TRandomGenerator(const std::uint8_t seed[16]);
  TRandomGenerator(const TRandomGenerator&) = delete;
  TRandomGenerator& operator=(const TRandomGenerator&) = delete;
  ~TRandomGenerator();

  // Blocks of MD5(seed || counter as 4 bytes, least significant first).
  void RandomBytes(std::uint8_t* destination, std::size_t n);

 private:
  std::uint32_t FCounter = 0;
  std::uint8_t FSeed[16] = {};
};

}  // namespace quill
