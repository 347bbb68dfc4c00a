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
    TErrorEvent event;
    QAbstractSocket::SocketError error;
    bool connected;
    std::optional<int> code;
  };
  const Case cases[] = {
      {TErrorEvent::eeConnect, QAbstractSocket::ConnectionRefusedError, false, 10061},
      {TErrorEvent::eeConnect, QAbstractSocket::SocketTimeoutError, false, 10060},
      {TErrorEvent::eeConnect, QAbstractSocket::NetworkError, false, 10065},
      {TErrorEvent::eeGeneral, QAbstractSocket::SocketAddressNotAvailableError, false, 10049},
      {TErrorEvent::eeLookup, QAbstractSocket::HostNotFoundError, false, 11001},
      {TErrorEvent::eeGeneral, QAbstractSocket::SocketAccessError, false, int(QAbstractSocket::SocketAccessError)},
      // The session's own explanations: code 0 while connected (a changed host key),
      // code 0 outside a connect (the random source), a TLS handshake refused.
      {TErrorEvent::eeConnect, QAbstractSocket::ConnectionRefusedError, true, std::nullopt},
      {TErrorEvent::eeGeneral, QAbstractSocket::ConnectionRefusedError, false, std::nullopt},
      {TErrorEvent::eeConnect, QAbstractSocket::SslHandshakeFailedError, false, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SocketErrorCode(c.event, int(c.error), c.connected), c.code) << int(c.error);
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
