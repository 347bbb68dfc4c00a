// TSSHHandler against OpenSSH's sshd with the modern algorithms: its stock
// defaults, then the server limited to one algorithm at a time so that every
// key exchange, host key, cipher and MAC the client offers is exercised, and
// a re-key under each cipher family.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interop_support.h"
#include "peer_server.h"

namespace quill {
namespace {

constexpr char kReady[] = "$ ";

class SshdModern : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SshdUsable()) GTEST_SKIP() << kSshdSkipReason;
  }

  // Logs in with the password and checks that the shell answers.
  std::unique_ptr<SshSocketDriver> LogIn(const PeerServer& server) {
    auto ssh = std::make_unique<SshSocketDriver>(DriverOptions(server.Port(), kUser, kPassword, folder_));
    EXPECT_TRUE(ssh->WaitForOutput(kReady)) << "result " << ssh->FinalResult() << " " << ssh->FinalMessage();
    return ssh;
  }

  // count numbered lines arrive whole and in order.
  static void ExpectLines(SshSocketDriver& ssh, int count) {
    ssh.Type("echo BEGIN''-MARK; seq " + std::to_string(count) + "; echo END''-MARK\r");
    ASSERT_TRUE(ssh.WaitForOutput("END-MARK", std::chrono::seconds(60)))
        << "result " << ssh.FinalResult() << " " << ssh.FinalMessage();
    EXPECT_TRUE(SameText(BetweenMarks(ssh.Output()), NumberLines(count)));
  }

  ScratchFolder folder_;
};

TEST_F(SshdModern, StockDefaultsGiveCurve25519Ed25519ChaChaAndStrictKex) {
  PeerServer sshd("sshd_peer.sh", {"modern"});
  auto ssh = LogIn(sshd);
  const SSHNegotiated& chosen = ssh->Handler().KeyExchange().Negotiated();
  EXPECT_EQ(chosen.kex, "curve25519-sha256");
  EXPECT_EQ(chosen.hostKey, "ssh-ed25519");
  EXPECT_EQ(chosen.cipherIn, "chacha20-poly1305@openssh.com");
  EXPECT_EQ(chosen.cipherOut, "chacha20-poly1305@openssh.com");
  EXPECT_TRUE(ssh->Handler().KeyExchange().Strict());
  ASSERT_EQ(ssh->HostKeyQuestions().size(), 1u);
  EXPECT_EQ(ssh->HostKeyQuestions()[0].keyType, "ssh-ed25519");
  EXPECT_EQ(ssh->HostKeyQuestions()[0].fingerprint,
            SshKeygenFingerprint(sshd.ServerFolder() + "/ssh_host_ed25519_key.pub"));
  ExpectLines(*ssh, 100000);
}

struct OneAlgorithm {
  const char* keyword;  // sshd_config's name of the category
  const char* name;
};

class SshdOneAlgorithm : public SshdModern, public ::testing::WithParamInterface<OneAlgorithm> {};

TEST_P(SshdOneAlgorithm, IsAgreedOnAndCarriesTheSession) {
  const std::string keyword = GetParam().keyword, name = GetParam().name;
  // A MAC is only agreed on with a cipher that is not AEAD.
  std::string extra = "SSHD_EXTRA=" + keyword + " " + name;
  if (keyword == "MACs") extra += "\nCiphers aes128-ctr";
  PeerServer sshd("sshd_peer.sh", {"allkeys"}, {extra});
  auto ssh = LogIn(sshd);
  const SSHNegotiated& chosen = ssh->Handler().KeyExchange().Negotiated();
  const std::string agreed = keyword == "KexAlgorithms"       ? chosen.kex + " " + chosen.kex
                             : keyword == "HostKeyAlgorithms" ? chosen.hostKey + " " + chosen.hostKey
                             : keyword == "Ciphers"           ? chosen.cipherIn + " " + chosen.cipherOut
                                                              : chosen.macIn + " " + chosen.macOut;
  EXPECT_EQ(agreed, name + " " + name);
  ExpectLines(*ssh, 20000);
}

INSTANTIATE_TEST_SUITE_P(
    Every, SshdOneAlgorithm,
    ::testing::Values(
        OneAlgorithm{"KexAlgorithms", "curve25519-sha256"}, OneAlgorithm{"KexAlgorithms", "curve25519-sha256@libssh.org"},
        OneAlgorithm{"KexAlgorithms", "ecdh-sha2-nistp256"}, OneAlgorithm{"KexAlgorithms", "ecdh-sha2-nistp384"},
        OneAlgorithm{"KexAlgorithms", "ecdh-sha2-nistp521"},
        OneAlgorithm{"KexAlgorithms", "diffie-hellman-group16-sha512"},
        OneAlgorithm{"KexAlgorithms", "diffie-hellman-group18-sha512"},
        OneAlgorithm{"KexAlgorithms", "diffie-hellman-group14-sha256"},
        OneAlgorithm{"KexAlgorithms", "diffie-hellman-group14-sha1"},
        OneAlgorithm{"KexAlgorithms", "diffie-hellman-group1-sha1"},
        OneAlgorithm{"HostKeyAlgorithms", "ssh-ed25519"}, OneAlgorithm{"HostKeyAlgorithms", "ecdsa-sha2-nistp256"},
        OneAlgorithm{"HostKeyAlgorithms", "ecdsa-sha2-nistp384"}, OneAlgorithm{"HostKeyAlgorithms", "ecdsa-sha2-nistp521"},
        OneAlgorithm{"HostKeyAlgorithms", "rsa-sha2-512"}, OneAlgorithm{"HostKeyAlgorithms", "rsa-sha2-256"},
        OneAlgorithm{"HostKeyAlgorithms", "ssh-rsa"}, OneAlgorithm{"HostKeyAlgorithms", "ssh-dss"},
        OneAlgorithm{"Ciphers", "chacha20-poly1305@openssh.com"}, OneAlgorithm{"Ciphers", "aes128-gcm@openssh.com"},
        OneAlgorithm{"Ciphers", "aes256-gcm@openssh.com"}, OneAlgorithm{"Ciphers", "aes128-ctr"},
        OneAlgorithm{"Ciphers", "aes192-ctr"}, OneAlgorithm{"Ciphers", "aes256-ctr"},
        OneAlgorithm{"Ciphers", "3des-cbc"}, OneAlgorithm{"MACs", "hmac-sha2-256-etm@openssh.com"},
        OneAlgorithm{"MACs", "hmac-sha2-512-etm@openssh.com"}, OneAlgorithm{"MACs", "hmac-sha2-256"},
        OneAlgorithm{"MACs", "hmac-sha2-512"}, OneAlgorithm{"MACs", "hmac-sha1"}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

class SshdRekey : public SshdModern, public ::testing::WithParamInterface<const char*> {};

// The server re-keys after each megabyte: the new keys take over mid-stream,
// the session identifier stays, and not a byte is lost.
TEST_P(SshdRekey, ReKeysUnderTheCipherFamily) {
  PeerServer sshd("sshd_peer.sh", {"modern"}, {std::string("SSHD_EXTRA=RekeyLimit 1M\n") + GetParam()});
  auto ssh = LogIn(sshd);
  const auto firstHash = ssh->Handler().KeyExchange().ExchangeHash();
  ExpectLines(*ssh, 300000);
  EXPECT_NE(ssh->Handler().KeyExchange().ExchangeHash(), firstHash);
  EXPECT_EQ(ssh->Handler().KeyExchange().SessionId(), firstHash);
}

INSTANTIATE_TEST_SUITE_P(Families, SshdRekey,
                         ::testing::Values("Ciphers chacha20-poly1305@openssh.com", "Ciphers aes256-gcm@openssh.com",
                                           "Ciphers aes256-ctr\nMACs hmac-sha2-256-etm@openssh.com",
                                           "Ciphers aes128-ctr\nMACs hmac-sha2-512",
                                           "Ciphers 3des-cbc\nMACs hmac-sha1"),
                         [](const auto& info) { return "family" + std::to_string(info.index); });

}  // namespace
}  // namespace quill
