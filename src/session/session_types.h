#pragma once
// Types the session shares with the widget and the main window.
#include <cstdint>

namespace quill {

// The session type: plain Telnet, SSH-2, Telnet over TLS, or Telnet in WebSocket binary
// frames (WS plain, WSS over TLS).
enum class TCryptType : uint8_t { NoneCrypt = 0, SSH = 1, SSL = 2, WS = 3, WSS = 4 };

// The kind of socket operation that failed.
enum class TErrorEvent : uint8_t { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept, eeLookup };

// The error code of a failure the session explains itself (a changed host key, an
// unreadable random source), apart from every QAbstractSocket::SocketError value.
inline constexpr int kSessionError = 0x10000;

}  // namespace quill
