#pragma once
// A blocking TCP client socket to 127.0.0.1 whose every wait is bounded, so a
// test against a misbehaving server fails instead of hanging.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace quill {

class LoopbackSocket {
 public:
  // Connects to 127.0.0.1:port; throws std::runtime_error on failure or timeout.
  LoopbackSocket(uint16_t port, std::chrono::milliseconds timeout);
  ~LoopbackSocket();
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  // Sends every byte; throws std::runtime_error when the peer is gone or stalls.
  void SendAll(const uint8_t* bytes, size_t count, std::chrono::milliseconds timeout);

  enum class ReadStatus { Data, Timeout, Closed };
  struct ReadResult {
    ReadStatus status;
    size_t count;
  };
  // Waits up to timeout for bytes and reads at most capacity of them.
  ReadResult Read(uint8_t* buffer, size_t capacity, std::chrono::milliseconds timeout);
  int Descriptor() const { return fd_; }

 private:
  int fd_ = -1;
};

// A TCP port on 127.0.0.1 that was free a moment ago.
uint16_t FreeLoopbackPort();

}  // namespace quill
