#include "crypto/random.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "crypto/md5.h"

namespace quill {

namespace {

// Moves on with every seeding, so registers made within one millisecond differ.
std::atomic<std::uint32_t> gSeedingCounter{0x2545F491u};

struct LocalTime {
  std::uint32_t hour, minute, second, millisecond;
};

LocalTime ReadLocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm parts{};
  localtime_r(&now.tv_sec, &parts);
  return {static_cast<std::uint32_t>(parts.tm_hour), static_cast<std::uint32_t>(parts.tm_min),
          static_cast<std::uint32_t>(parts.tm_sec), static_cast<std::uint32_t>(now.tv_nsec / 1000000)};
}

void ReadSystemRandom(std::uint8_t* destination, std::size_t n) {
  while (n > 0) {
    ssize_t got = getrandom(destination, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw TRandomSourceError("Cannot read the system random source");
    }
    destination += got;
    n -= static_cast<std::size_t>(got);
  }
}

}  // namespace

TShiftRegisterRandom::TShiftRegisterRandom() {
  do {
    std::uint32_t counter = gSeedingCounter.load();
    LocalTime t = ReadLocalTime();
    FRegister = (counter << (counter & 15)) ^
                (((t.hour | t.second) << 16) | (t.minute | t.millisecond));
    gSeedingCounter.store(FRegister + 1);
  } while (FRegister == 0);
}

TShiftRegisterRandom::TShiftRegisterRandom(std::uint32_t start) : FRegister(start) {}

void TShiftRegisterRandom::FillBytes(std::uint8_t* destination, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t byte = 0;
    for (int k = 0; k < 8; ++k) {
      std::uint32_t r = FRegister;
      std::uint32_t feedback = ((r >> 31) ^ (r >> 6) ^ (r >> 4) ^ (r >> 2) ^ (r >> 1) ^ r) & 1;
      FRegister = (feedback << 31) | (r >> 1);
      byte = static_cast<std::uint8_t>((byte << 1) | (FRegister & 1));
    }
    destination[i] = byte;
  }
}

TRandomGenerator::TRandomGenerator() {
  // The shift register alone is guessable from the time of the connection;
  // the operating system's bytes make the seed secret.
  std::uint8_t registerBytes[16];
  std::uint8_t systemBytes[32];
  TShiftRegisterRandom().FillBytes(registerBytes, sizeof registerBytes);
  ReadSystemRandom(systemBytes, sizeof systemBytes);
  for (int round = 0; round < 5; ++round) {
    MD5Context context;
    MD5Init(context);
    MD5Update(context, FSeed, sizeof FSeed);
    MD5Update(context, registerBytes, sizeof registerBytes);
    MD5Update(context, systemBytes, sizeof systemBytes);
    MD5Final(context, FSeed);
  }
  explicit_bzero(registerBytes, sizeof registerBytes);
  explicit_bzero(systemBytes, sizeof systemBytes);
}

TRandomGenerator::TRandomGenerator(const std::uint8_t seed[16]) { std::memcpy(FSeed, seed, sizeof FSeed); }

TRandomGenerator::~TRandomGenerator() {
  explicit_bzero(FSeed, sizeof FSeed);
  explicit_bzero(&FCounter, sizeof FCounter);
}

void TRandomGenerator::RandomBytes(std::uint8_t* destination, std::size_t n) {
  while (n > 0) {
    std::uint8_t counterBytes[4] = {
        static_cast<std::uint8_t>(FCounter), static_cast<std::uint8_t>(FCounter >> 8),
        static_cast<std::uint8_t>(FCounter >> 16), static_cast<std::uint8_t>(FCounter >> 24)};
    std::uint8_t digest[kMD5DigestSize];
    MD5Context context;
    MD5Init(context);
    MD5Update(context, FSeed, sizeof FSeed);
    MD5Update(context, counterBytes, sizeof counterBytes);
    MD5Final(context, digest);
    ++FCounter;
    std::size_t take = n < kMD5DigestSize ? n : kMD5DigestSize;
    std::memcpy(destination, digest, take);
    explicit_bzero(digest, sizeof digest);
    destination += take;
    n -= take;
  }
}

}  // namespace quill
