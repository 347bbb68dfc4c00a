#include "app/socket_error.h"

namespace quill {

std::optional<int> SocketErrorCode(TErrorEvent event, int socketError, bool connected) {
  switch (QAbstractSocket::SocketError(socketError)) {
    case QAbstractSocket::ConnectionRefusedError:
      // Code 0 is also what the session reports its own explanations with.
      if (event != TErrorEvent::eeConnect || connected) return std::nullopt;
      return kWsaConnectionRefused;
    case QAbstractSocket::SocketTimeoutError: return kWsaTimedOut;
    case QAbstractSocket::NetworkError: return kWsaHostUnreachable;
    case QAbstractSocket::SocketAddressNotAvailableError: return kWsaAddressNotAvailable;
    case QAbstractSocket::HostNotFoundError: return kWsaHostNotFound;
    case QAbstractSocket::SslHandshakeFailedError: return std::nullopt;
    default: return socketError;
  }
}

MessageBoxText SocketErrorMessage(int code, const QString& host) {
  switch (code) {
    case kWsaAddressNotAvailable:
    case kWsaTimedOut:
    case kWsaConnectionRefused:
    case kWsaHostUnreachable:
    case kWsaHostNotFound:
      return {QStringLiteral("connecting fail"), QStringLiteral("Can't not connecto to server“%1”").arg(host)};
    default:
      return {QStringLiteral("Error"), QStringLiteral("Unknown Error with code :%1").arg(code)};
  }
}

}  // namespace quill
