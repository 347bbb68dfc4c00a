#include "loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace quill {
namespace {

[[noreturn]] void ThrowSystemError(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

sockaddr_in LoopbackAddress(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// poll() for one event, retried on EINTR; false on timeout.
bool WaitFor(int fd, short events, std::chrono::milliseconds timeout) {
  pollfd entry{fd, events, 0};
  for (;;) {
    const int ready = poll(&entry, 1, static_cast<int>(timeout.count()));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) ThrowSystemError("poll");
  }
}

}  // namespace

LoopbackSocket::LoopbackSocket(uint16_t port, std::chrono::milliseconds timeout) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) ThrowSystemError("socket");
  // Key exchange and login are runs of small packets: Nagle would hold each behind
  // the previous one's delayed acknowledgement, as an interactive client must not.
  const int noDelay = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  const sockaddr_in address = LoopbackAddress(port);
  if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) {
      close(fd_);
      ThrowSystemError("connect to port " + std::to_string(port));
    }
    if (!WaitFor(fd_, POLLOUT, timeout)) {
      close(fd_);
      throw std::runtime_error("connect to port " + std::to_string(port) + ": timed out");
    }
    int error = 0;
    socklen_t length = sizeof error;
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error != 0) {
      close(fd_);
      errno = error;
      ThrowSystemError("connect to port " + std::to_string(port));
    }
  }
}

LoopbackSocket::~LoopbackSocket() { close(fd_); }

void LoopbackSocket::SendAll(const uint8_t* bytes, size_t count,
                             std::chrono::milliseconds timeout) {
  while (count > 0) {
    const ssize_t sent = send(fd_, bytes, count, MSG_NOSIGNAL);
    if (sent >= 0) {
      bytes += sent;
      count -= static_cast<size_t>(sent);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitFor(fd_, POLLOUT, timeout)) throw std::runtime_error("send: peer stalled");
    } else if (errno != EINTR) {
      ThrowSystemError("send");
    }
  }
}

LoopbackSocket::ReadResult LoopbackSocket::Read(uint8_t* buffer, size_t capacity,
                                                std::chrono::milliseconds timeout) {
  if (!WaitFor(fd_, POLLIN, timeout)) return {ReadStatus::Timeout, 0};
  for (;;) {
    const ssize_t got = recv(fd_, buffer, capacity, 0);
    if (got > 0) return {ReadStatus::Data, static_cast<size_t>(got)};
    if (got == 0) return {ReadStatus::Closed, 0};
    if (errno == ECONNRESET) return {ReadStatus::Closed, 0};
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {ReadStatus::Timeout, 0};
    if (errno != EINTR) ThrowSystemError("recv");
  }
}

uint16_t FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) ThrowSystemError("socket");
  sockaddr_in address = LoopbackAddress(0);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    ThrowSystemError("bind to a free port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

}  // namespace quill
