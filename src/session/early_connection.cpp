#include "session/early_connection.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace quill {

namespace {

struct Early {
  std::string host;
  uint16_t port = 0;
  int socket = -1;
};

Early early;

int Open(const std::string& host, uint16_t port) {
  sockaddr_storage address{};
  socklen_t size = 0;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(port);
    size = sizeof *v4;
  } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(port);
    size = sizeof *v6;
  } else {
    return -1;
  }
  const int fd = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 && errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

void StartEarlyConnection(const std::string& host, uint16_t port) {
  if (early.socket >= 0) close(early.socket);
  early = {host, port, Open(host, port)};
}

int TakeEarlyConnection(const std::string& host, uint16_t port) {
  if (early.socket < 0 || early.host != host || early.port != port) return -1;
  return std::exchange(early.socket, -1);
}

}  // namespace quill
