#include "app/socket_error.h"

namespace quill {

std::optional<int> SocketErrorCode(int errorCode) {
  if (errorCode == kSessionError) return std::nullopt;
  switch (QAbstractSocket::SocketError(errorCode)) {
    case QAbstractSocket::ConnectionRefusedError: return kWsaConnectionRefused;
    case QAbstractSocket::SocketTimeoutError: return kWsaTimedOut;
    case QAbstractSocket::NetworkError: return kWsaHostUnreachable;
    case QAbstractSocket::SocketAddressNotAvailableError: return kWsaAddressNotAvailable;
    case QAbstractSocket::HostNotFoundError: return kWsaHostNotFound;
    case QAbstractSocket::SslHandshakeFailedError: return std::nullopt;
    default: return errorCode;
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
