#pragma once
// Socket failures as the user is told of them: the WinSock numbers the messages have
// always used, and the two message boxes they lead to.
#include <QAbstractSocket>
#include <QString>
#include <optional>

#include "session/session_types.h"

namespace quill {

inline constexpr int kWsaAddressNotAvailable = 10049;
inline constexpr int kWsaTimedOut = 10060;
inline constexpr int kWsaConnectionRefused = 10061;
inline constexpr int kWsaHostUnreachable = 10065;
inline constexpr int kWsaHostNotFound = 11001;

// The number a session's error event is reported with, or nothing when the event
// carries the session's own explanation (kSessionError, a TLS certificate refused, a
// WebSocket handshake refused), which is shown as it is. So is every failure of a
// connection through a proxy: its message names the proxy and what it answered.
std::optional<int> SocketErrorCode(int errorCode, bool throughProxy = false);

struct MessageBoxText {
  QString caption;
  QString text;
};

// "connecting fail" for a connection that could not be made to host, "Error" for
// any other code.
MessageBoxText SocketErrorMessage(int code, const QString& host);

}  // namespace quill
