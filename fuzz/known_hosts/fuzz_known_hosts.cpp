// Fuzzes the known_hosts reader: the input is the file, looked up for a few hosts and key
// types. A file the user edits, or one another program wrote, must never crash the
// lookup or make it trust a key it does not hold.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../fuzz_support.h"
#include "ssh/known_hosts.h"

namespace {

// An unlinked temporary file, reached by its descriptor's path: nothing is left behind
// however the fuzzer ends.
int FileDescriptor() {
  static const int fd = [] {
    char name[] = "/tmp/fuzz_known_hosts.XXXXXX";
    const int opened = mkstemp(name);
    if (opened < 0) std::abort();
    unlink(name);
    return opened;
  }();
  return fd;
}

std::string FilePath() { return "/proc/self/fd/" + std::to_string(FileDescriptor()); }

void WriteFile(const uint8_t* data, size_t size) {
  const int fd = FileDescriptor();
  if (ftruncate(fd, 0) != 0) std::abort();
  if (size != 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quill::HostKeyStatus;
  WriteFile(data, size);
  const quill::KnownHosts store(FilePath());
  // A blob no line can hold: "AAAA" decodes to three zero bytes, never this.
  static constexpr std::array<uint8_t, 5> kAbsent = {0xde, 0xad, 0xbe, 0xef, 0x01};
  struct Probe {
    const char* host;
    uint16_t port;
    const char* type;
  };
  for (const Probe& p : {Probe{"127.0.0.1", 22, "ssh-ed25519"}, Probe{"127.0.0.1", 2222, "ssh-rsa"},
                         Probe{"bbs.example", 22, "ssh-dss"}, Probe{"", 0, ""}}) {
    const quill::KnownHosts::Result result = store.Lookup(p.host, p.port, p.type, kAbsent);
    quill::fuzz::Require(result.status != HostKeyStatus::Known, "an absent key is never known");
    quill::fuzz::Require(result.status != HostKeyStatus::Changed || !result.knownFingerprint.empty(),
                         "a changed key names the stored one");
    quill::fuzz::Require(result.status != HostKeyStatus::OtherTypeKnown || !result.knownTypes.empty(),
                         "another type on file is named");
    store.KeyTypes(p.host, p.port);
  }
  return 0;
}
