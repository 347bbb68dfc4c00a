#pragma once
// A TSSHHandler wired to a FakeSSHServer: what the handler sends is absorbed by
// the server, what the server frames is delivered with ReceiveData.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fake_server.h"
#include "ssh/ssh_handler.h"

namespace quill::test {

inline constexpr const char* kTestHost = "bbs.example.test";
inline constexpr uint16_t kTestPort = 22;

class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    knownHostsPath = ::testing::TempDir() + "quill_known_hosts_" + info->test_suite_name() + "_" +
                     info->name() + "_" + std::to_string(getpid());
    std::remove(knownHostsPath.c_str());
  }
  void TearDown() override { std::remove(knownHostsPath.c_str()); }

  void Make(std::string_view user = "alice", std::string_view password = "s3cret", SSHAuthOptions auth = {}) {
    handler = std::make_unique<TSSHHandler>(
        "SSH-2.0-QuillmereTelnet", user, password,
        [this](const uint8_t* bytes, size_t count) {
          sent.insert(sent.end(), bytes, bytes + count);
          server.Absorb(bytes, count);
        },
        SSHHostKeyCheck{KnownHosts(knownHostsPath), kTestHost, kTestPort}, std::move(auth));
  }

  int32_t Deliver(const Bytes& bytes) {
    delivered += bytes.size();
    return handler->ReceiveData(bytes.data(), bytes.size());
  }
  int32_t Send(const Bytes& payload) { return Deliver(server.Packet(payload)); }
  std::string OutputText() const {
    return std::string(handler->Output().begin(), handler->Output().end());
  }

  void TrustServerKey() {
    KnownHosts(knownHostsPath).Add(kTestHost, kTestPort, "ssh-dss", server.HostKeyBlob());
  }

  // Identification and KEXINIT in one read; the client's KEXINIT and
  // KEXDH_INIT then wait at the server.
  int32_t OpenKex() {
    return Deliver(Concat({server.IdentificationLine(), server.Packet(server.KexInit())}));
  }

  // Answers the client's KEXINIT and KEXDH_INIT with KEXDH_REPLY and NEWKEYS in one read.
  int32_t ReplyKex() {
    EXPECT_EQ(server.TakeMessage()[0], 20);
    const Bytes reply = server.KexDHReply(server.TakeMessage());
    return Deliver(Concat({server.Packet(reply), server.Packet({21})}));
  }

  // With the key on file: through the key exchange to the SERVICE_ACCEPT.
  int32_t ReachAuthentication() {
    TrustServerKey();
    EXPECT_EQ(OpenKex(), 0);
    EXPECT_EQ(ReplyKex(), 0);
    EXPECT_EQ(server.TakeMessage(), Bytes{21});
    EXPECT_EQ(server.TakeMessage(), Wire().Byte(5).Str("ssh-userauth").Get());
    return Send({6});
  }

  // With user name and password: up to the shell, the channel confirmed with
  // the server's window and maximum packet.
  void ReachShell(uint32_t serverChannel = 7, uint32_t maxPacket = 32768, uint32_t window = 2097152) {
    ASSERT_EQ(ReachAuthentication(), 0);
    server.TakeMessage();  // the password request
    ASSERT_EQ(Send({52}), 0);
    server.TakeMessage();  // CHANNEL_OPEN
    ASSERT_EQ(Send(Wire().Byte(91).U32(0).U32(serverChannel).U32(window).U32(maxPacket)), 0);
    server.TakeMessage();  // pty-req
    server.TakeMessage();  // shell
    sent.clear();
  }

  FakeSSHServer server;
  std::string knownHostsPath;
  std::unique_ptr<TSSHHandler> handler;
  Bytes sent;  // every byte the handler sent
  size_t delivered = 0;  // every byte handed to ReceiveData
};

}  // namespace quill::test
