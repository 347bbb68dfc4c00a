#include "app/socket_error.h"

namespace quill {

std::optional<int> SocketErrorCode(int errorCode, bool throughProxy) {
  if (errorCode == kSessionError || throughProxy) return std::nullopt;
  switch (QAbstractSocket::SocketError(errorCode)) {
    case QAbstractSocket::ConnectionRefusedError: return kWsaConnectionRefused;
    case QAbstractSocket::SocketTimeoutError: return kWsaTimedOut;
    case QAbstractSocket::NetworkError: return kWsaHostUnreachable;
    case QAbstractSocket::SocketAddressNotAvailableError: return kWsaAddressNotAvailable;
    case QAbstractSocket::HostNotFoundError: return kWsaHostNotFound;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::UnknownSocketError:  // no number says more than its message
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError: return std::nullopt;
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
