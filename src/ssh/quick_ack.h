#pragma once
// Delayed acknowledgements cost the SSH handshake about 40 ms per round trip
// on Linux: the server's Nagle holds its next reply until our ACK comes. The
// kernel leaves quick-ACK mode on its own, so a client re-arms it after each
// read until the shell is up.
#ifdef __linux__
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace quill {

inline void RearmQuickAck(int socketDescriptor) {
#ifdef __linux__
  const int one = 1;
  setsockopt(socketDescriptor, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
#else
  (void)socketDescriptor;
#endif
}

}  // namespace quill
