// What the About box and the socket error boxes show.
#include <gtest/gtest.h>

#include "app/memory_status.h"
#include "app/socket_error.h"

namespace quill {
namespace {

TEST(MemoryStatus, TotalAndLoadFromMeminfo) {
  const char* text =
      "MemTotal:       16318916 kB\n"
      "MemFree:         1000000 kB\n"
      "MemAvailable:    4079729 kB\n"
      "Buffers:          200000 kB\n";
  const std::optional<MemoryStatus> status = ParseMemInfo(text);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->totalKiB, 16318916u);
  EXPECT_EQ(status->loadPercent, 75);  // 12239187 of 16318916 in use

  // Kernels without MemAvailable: MemFree stands in.
  const std::optional<MemoryStatus> old = ParseMemInfo("MemTotal: 1000 kB\nMemFree: 1000 kB\n");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->loadPercent, 0);
  EXPECT_FALSE(ParseMemInfo("MemFree: 10 kB\n"));
  EXPECT_FALSE(ParseMemInfo("MemTotal: 0 kB\n"));
  EXPECT_FALSE(ParseMemInfo("MemTotalX: 10 kB\n"));
}

TEST(MemoryStatus, ThisMachineHasSome) {
  const std::optional<MemoryStatus> status = ReadMemoryStatus();
  ASSERT_TRUE(status);
  EXPECT_GT(status->totalKiB, 0u);
  EXPECT_GE(status->loadPercent, 0);
  EXPECT_LE(status->loadPercent, 100);
}

TEST(SocketError, SocketFailuresMapToTheirMessageCodes) {
  struct Case {
    int error;
    std::optional<int> code;
  };
  const Case cases[] = {
      {QAbstractSocket::ConnectionRefusedError, 10061},
      {QAbstractSocket::SocketTimeoutError, 10060},
      {QAbstractSocket::NetworkError, 10065},
      {QAbstractSocket::SocketAddressNotAvailableError, 10049},
      {QAbstractSocket::HostNotFoundError, 11001},
      {QAbstractSocket::SocketAccessError, int(QAbstractSocket::SocketAccessError)},
      // The session's own explanations (a changed host key, the random source) and a
      // TLS handshake refused are shown as they are.
      {kSessionError, std::nullopt},
      {QAbstractSocket::SslHandshakeFailedError, std::nullopt},
      // The session's message names the proxy and its answer; an error without a
      // number of its own is told by its message.
      {QAbstractSocket::ProxyAuthenticationRequiredError, std::nullopt},
      {QAbstractSocket::ProxyConnectionRefusedError, std::nullopt},
      {QAbstractSocket::ProxyConnectionClosedError, std::nullopt},
      {QAbstractSocket::ProxyConnectionTimeoutError, std::nullopt},
      {QAbstractSocket::ProxyNotFoundError, std::nullopt},
      {QAbstractSocket::ProxyProtocolError, std::nullopt},
      {QAbstractSocket::UnknownSocketError, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SocketErrorCode(c.error), c.code) << c.error;
  // Through a proxy even a refusal is the proxy's answer, told by the session.
  for (const Case& c : cases) EXPECT_EQ(SocketErrorCode(c.error, true), std::nullopt) << c.error;
}

TEST(SocketError, ConnectingFailuresNameTheHost) {
  for (int code : {10049, 10060, 10061, 10065, 11001}) {
    const MessageBoxText box = SocketErrorMessage(code, QStringLiteral("bbs.example.tw"));
    EXPECT_EQ(box.caption, u"connecting fail");
    EXPECT_EQ(box.text, u"Can't not connecto to server“bbs.example.tw”");
  }
  const MessageBoxText other = SocketErrorMessage(10054, QStringLiteral("h"));
  EXPECT_EQ(other.caption, u"Error");
  EXPECT_EQ(other.text, u"Unknown Error with code :10054");
}

}  // namespace
}  // namespace quill
