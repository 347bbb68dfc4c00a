#pragma once
// A connection opened as the program starts, before its window is built: the host's
// first screen is on its way meanwhile. The session that connects to the same address
// first takes it over instead of opening another.
#include <cstdint>
#include <string>

namespace quill {

// Starts connecting to host:port without waiting. A host name is left to the session:
// its lookup could take long. Any earlier connection not taken is closed.
void StartEarlyConnection(const std::string& host, uint16_t port);

// The socket started for host:port, connected or still connecting, or -1. Taken once.
int TakeEarlyConnection(const std::string& host, uint16_t port);

}  // namespace quill
