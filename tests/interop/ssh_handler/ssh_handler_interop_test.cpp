// TSSHHandler against real servers on loopback: OpenSSH's sshd with the legacy
// algorithms and a paramiko server, each started for one test on a free port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "interop_support.h"
#include "peer_server.h"
#include "scratch_folder.h"
#include "ssh_socket_driver.h"

namespace quill {
namespace {

// What differs between the two servers; every other step is the same.
struct ServerKind {
  const char* name;
  const char* script;
  std::vector<std::string> modeArguments;
  bool needsRoot;                   // sshd checks passwords in /etc/shadow
  const char* readyText;            // first output of a fresh shell
  const char* probe;                // a typed line ...
  const char* probeAnswer;          // ... and what proves the shell took it
  const char* ptyProbe;             // a typed line that reports the pty ...
  const char* ptyAnswer;            // ... as vt100, 80 columns, 24 rows
  const char* sequenceCommand;      // %d: print BEGIN-MARK, 1..%d, END-MARK
  const char* closeCommand;         // the shell ends: the server closes the channel
  const char* closeLastWords;       // output sent just before the CHANNEL_CLOSE
  std::vector<std::string> rekeyEnvironment;
  const char* rekeyCommand;         // makes the server start a new key exchange
  const char* rekeyDone;
  int rekeyOutputLines;             // numbers the re-key command prints between the marks
  const char* hostKeyFile;          // public half of the host key, in the server folder
  const char* logFile;
  const char* passwordAcceptedLog;  // a log line for each accepted password
};

const ServerKind kSshd{
    "sshd",
    "sshd_peer.sh",
    {"legacy"},
    true,
    "$ ",
    "echo quill-$((6*7))\r",
    "quill-42",
    "echo term=$TERM size=$(stty size)\r",
    "term=vt100 size=24 80",
    "echo BEGIN''-MARK; seq %d; echo END''-MARK\r",
    "echo last''-words; exit\r",
    "last-words",
    {"SSHD_EXTRA=RekeyLimit 1M"},
    "echo BEGIN''-MARK; seq 300000; echo END''-MARK\r",
    "END-MARK",
    300000,
    "ssh_host_dsa_key.pub",
    "sshd.log",
    "Accepted password for quilltest",
};

const ServerKind kParamiko{
    "paramiko",
    "paramiko_peer.sh",
    {},
    false,
    "paramiko echo peer ready",
    "hello quill\r",
    "hello quill\r\n",
    "pty\r",
    "pty term=vt100 cols=80 rows=24",
    "seq %d\r",
    "bye\r",
    "closing channel",
    {},
    "rekey\r",
    "rekeyed",
    0,
    "host_dsa_key.pub",
    "peer.log",
    "password accepted for quilltest",
};

class SshHandlerInterop : public ::testing::TestWithParam<const ServerKind*> {
 protected:
  void SetUp() override {
    if (Kind().needsRoot && !SshdUsable()) GTEST_SKIP() << kSshdSkipReason;
  }
  void TearDown() override { server_.reset(); }

  const ServerKind& Kind() const { return *GetParam(); }

  void StartServer(const std::vector<std::string>& environment = {}) {
    server_ = std::make_unique<PeerServer>(Kind().script, Kind().modeArguments, environment);
  }

  std::unique_ptr<SshSocketDriver> Connect(
      std::string user, std::string password,
      HostKeyDecision decision = HostKeyDecision::AcceptOnce) {
    return std::make_unique<SshSocketDriver>(
        DriverOptions(server_->Port(), std::move(user), std::move(password), folder_, decision));
  }

  // The shell is up and answers a typed line.
  void ExpectWorkingShell(SshSocketDriver& ssh) {
    ASSERT_TRUE(ssh.WaitForOutput(Kind().readyText))
        << "no shell; result " << ssh.FinalResult() << " " << ssh.FinalMessage()
        << "; output: " << ssh.Output();
    ssh.Type(Kind().probe);
    EXPECT_TRUE(ssh.WaitForOutput(Kind().probeAnswer)) << ssh.Output();
  }

  std::string ServerLog() const { return ReadFile(server_->ServerFolder() + "/" + Kind().logFile); }

  ScratchFolder folder_;
  std::unique_ptr<PeerServer> server_;
};

TEST_P(SshHandlerInterop, LogsInWithUserAndPassword) {
  StartServer();
  auto ssh = Connect(kUser, kPassword);
  ExpectWorkingShell(*ssh);
  EXPECT_FALSE(ssh->Prompt().has_value());
  EXPECT_EQ(ssh->FinalResult(), 0);
}

TEST_P(SshHandlerInterop, AsksForThePasswordWhenOnlyTheUserIsGiven) {
  StartServer();
  auto ssh = Connect(kUser, "");
  ASSERT_TRUE(ssh->WaitForPrompt()) << ssh->FinalMessage();
  EXPECT_EQ(*ssh->Prompt(), "password:\r\n");
  ssh->SubmitLogin(std::string(kPassword) + "\r\n");
  ExpectWorkingShell(*ssh);
}

TEST_P(SshHandlerInterop, AsksForUserThenPasswordWhenNothingIsGiven) {
  StartServer();
  auto ssh = Connect("", "");
  ASSERT_TRUE(ssh->WaitForPrompt()) << ssh->FinalMessage();
  EXPECT_EQ(*ssh->Prompt(), "username:\r\n");
  ssh->SubmitLogin(std::string(kUser) + "\r\n");
  ASSERT_TRUE(ssh->WaitForPrompt()) << ssh->FinalMessage();
  EXPECT_EQ(*ssh->Prompt(), "password:\r\n");
  ssh->SubmitLogin(kPassword);
  ExpectWorkingShell(*ssh);
}

TEST_P(SshHandlerInterop, WrongPasswordPromptsAgainAndTheRightOneLogsIn) {
  StartServer();
  auto ssh = Connect(kUser, "not-the-password");
  ASSERT_TRUE(ssh->WaitForPrompt()) << ssh->FinalMessage();
  EXPECT_EQ(*ssh->Prompt(), "password:\r\n");
  ssh->SubmitLogin("still-wrong\r\n");
  ASSERT_TRUE(ssh->WaitForPrompt()) << ssh->FinalMessage();
  EXPECT_EQ(*ssh->Prompt(), "password:\r\n");
  ssh->SubmitLogin(std::string(kPassword) + "\r\n");
  ExpectWorkingShell(*ssh);
  EXPECT_EQ(CountOccurrences(ServerLog(), Kind().passwordAcceptedLog), 1u);
}

TEST_P(SshHandlerInterop, ShellRunsOnAVt100PtyOf80By24AndEchoes) {
  StartServer();
  auto ssh = Connect(kUser, kPassword);
  ASSERT_TRUE(ssh->WaitForOutput(Kind().readyText)) << ssh->FinalMessage();
  ssh->Type(Kind().ptyProbe);
  EXPECT_TRUE(ssh->WaitForOutput(Kind().ptyAnswer)) << ssh->Output();
  // The typed line comes back as the server's echo.
  std::string typed = Kind().ptyProbe;
  typed.pop_back();  // the CR
  EXPECT_NE(ssh->Output().find(typed), std::string::npos) << ssh->Output();
}

// 8 MB through a 1 MB window: without window adjustments the server would stop
// after the first megabyte; every number must arrive once and in order.
TEST_P(SshHandlerInterop, ReceivesEightMegabytesIntactAndInOrder) {
  constexpr int kLines = 1100000;  // about 8.8 MB with CR LF endings
  StartServer();
  auto ssh = Connect(kUser, kPassword);
  ASSERT_TRUE(ssh->WaitForOutput(Kind().readyText)) << ssh->FinalMessage();
  char command[128];
  std::snprintf(command, sizeof command, Kind().sequenceCommand, kLines);
  ssh->Type(command);
  ASSERT_TRUE(ssh->WaitForOutput("END-MARK", std::chrono::seconds(60)))
      << "result " << ssh->FinalResult() << " " << ssh->FinalMessage() << " after "
      << ssh->Output().size() << " bytes";
  EXPECT_TRUE(SameText(BetweenMarks(ssh->Output()), NumberLines(kLines)));
  ssh->Type(Kind().probe);
  EXPECT_TRUE(ssh->WaitForOutput(Kind().probeAnswer));
}

// The channel closes when the shell ends; what the server sent before the close
// is still delivered, and the connection then ends.
TEST_P(SshHandlerInterop, ChannelCloseEndsTheConnectionAfterTheLastOutput) {
  StartServer();
  auto ssh = Connect(kUser, kPassword);
  ASSERT_TRUE(ssh->WaitForOutput(Kind().readyText)) << ssh->FinalMessage();
  ssh->Type(Kind().closeCommand);
  ASSERT_TRUE(ssh->WaitForEnd()) << ssh->Output();
  EXPECT_EQ(ssh->FinalResult(), kSSHDisconnected);
  EXPECT_NE(ssh->Output().find(Kind().closeLastWords), std::string::npos) << ssh->Output();
}

// A re-key in mid-session: new keys take over, the session identifier stays the
// first exchange hash, and the session carries on.
TEST_P(SshHandlerInterop, ServerReKeyKeepsTheSessionGoing) {
  StartServer(Kind().rekeyEnvironment);
  auto ssh = Connect(kUser, kPassword);
  ASSERT_TRUE(ssh->WaitForOutput(Kind().readyText)) << ssh->FinalMessage();
  const auto firstHash = ssh->Handler().KeyExchange().ExchangeHash();
  ASSERT_EQ(firstHash, ssh->Handler().KeyExchange().SessionId());
  ssh->Type(Kind().rekeyCommand);
  ASSERT_TRUE(ssh->WaitForOutput(Kind().rekeyDone, std::chrono::seconds(40)))
      << "result " << ssh->FinalResult() << " " << ssh->FinalMessage();
  EXPECT_NE(ssh->Handler().KeyExchange().ExchangeHash(), firstHash);
  EXPECT_EQ(ssh->Handler().KeyExchange().SessionId(), firstHash);
  if (Kind().rekeyOutputLines > 0) {
    EXPECT_TRUE(SameText(BetweenMarks(ssh->Output()), NumberLines(Kind().rekeyOutputLines)));
  }
  ssh->Type(Kind().probe);
  EXPECT_TRUE(ssh->WaitForOutput(Kind().probeAnswer)) << ssh->Output();
}

// First contact asks and saves; the next connection goes on without a question;
// after the server's key changes the handler asks again, names the key on file,
// and a refusal ends the connection before any password leaves the client.
TEST_P(SshHandlerInterop, PinsTheHostKey) {
  StartServer();
  const std::string pubKey = server_->ServerFolder() + "/" + Kind().hostKeyFile;
  const std::string firstFingerprint = SshKeygenFingerprint(pubKey);
  ASSERT_TRUE(firstFingerprint.starts_with("SHA256:")) << firstFingerprint;

  auto first = Connect(kUser, kPassword, HostKeyDecision::AcceptAndSave);
  ExpectWorkingShell(*first);
  ASSERT_EQ(first->HostKeyQuestions().size(), 1u);
  EXPECT_EQ(first->HostKeyQuestions()[0].status, HostKeyStatus::New);
  EXPECT_EQ(first->HostKeyQuestions()[0].fingerprint, firstFingerprint);
  EXPECT_EQ(first->HostKeyQuestions()[0].keyType, "ssh-dss");
  EXPECT_EQ(first->Handler().HostKeySaveError(), "");
  first.reset();

  auto second = Connect(kUser, kPassword, HostKeyDecision::Abort);
  ExpectWorkingShell(*second);
  EXPECT_TRUE(second->HostKeyQuestions().empty());
  second.reset();

  server_->ReplaceHostKey();
  const std::string newFingerprint = SshKeygenFingerprint(pubKey);
  ASSERT_NE(newFingerprint, firstFingerprint);
  auto third = Connect(kUser, kPassword, HostKeyDecision::Abort);
  ASSERT_TRUE(third->WaitForEnd());
  EXPECT_EQ(third->FinalResult(), kSSHHostKeyFailed) << third->FinalMessage();
  ASSERT_EQ(third->HostKeyQuestions().size(), 1u);
  EXPECT_EQ(third->HostKeyQuestions()[0].status, HostKeyStatus::Changed);
  EXPECT_EQ(third->HostKeyQuestions()[0].fingerprint, newFingerprint);
  EXPECT_EQ(third->HostKeyQuestions()[0].knownFingerprint, firstFingerprint);
  EXPECT_TRUE(third->Output().empty());
  third.reset();
  // The restarted server's log holds no password attempt from the refused connection.
  EXPECT_EQ(ServerLog().find("assword"), std::string::npos) << ServerLog();
}

INSTANTIATE_TEST_SUITE_P(Servers, SshHandlerInterop, ::testing::Values(&kSshd, &kParamiko),
                         [](const auto& info) { return std::string(info.param->name); });

// Server-specific endings.

class SshdOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SshdUsable()) GTEST_SKIP() << kSshdSkipReason;
  }
  ScratchFolder folder_;
};

TEST_F(SshdOnly, TooManyWrongPasswordsBringTheServersDisconnect) {
  PeerServer sshd("sshd_peer.sh", {"legacy"}, {"SSHD_EXTRA=MaxAuthTries 2"});
  SshSocketDriver ssh(DriverOptions(sshd.Port(), kUser, "wrong-1", folder_));
  for (int attempt = 2; attempt <= 6 && ssh.WaitForPrompt(); ++attempt) {
    ssh.SubmitLogin("wrong-" + std::to_string(attempt));
  }
  ASSERT_TRUE(ssh.WaitForEnd());
  EXPECT_EQ(ssh.FinalResult(), kSSHDisconnected);
  EXPECT_EQ(ssh.FinalMessage(), "Disconnected from server for: Too many authentication failures");
}

TEST_F(SshdOnly, ServerWithoutACommonKeyExchangeFailsWithItsOffer) {
  PeerServer sshd("sshd_peer.sh", {"modern"}, {"SSHD_EXTRA=KexAlgorithms sntrup761x25519-sha512@openssh.com"});
  SshSocketDriver ssh(DriverOptions(sshd.Port(), kUser, kPassword, folder_));
  ASSERT_TRUE(ssh.WaitForEnd());
  EXPECT_EQ(ssh.FinalResult(), kSSHDisconnected);
  EXPECT_TRUE(ssh.FinalMessage().starts_with("no common key exchange; server offers: "))
      << ssh.FinalMessage();
  EXPECT_NE(ssh.FinalMessage().find("sntrup761x25519-sha512@openssh.com"), std::string::npos) << ssh.FinalMessage();
  EXPECT_FALSE(ssh.Prompt().has_value());
}

TEST(ParamikoOnly, ServersDisconnectMessageReachesTheCaller) {
  PeerServer paramiko("paramiko_peer.sh", {});
  const ScratchFolder folder;
  SshSocketDriver ssh(DriverOptions(paramiko.Port(), kUser, kPassword, folder));
  ASSERT_TRUE(ssh.WaitForOutput(kParamiko.readyText)) << ssh.FinalMessage();
  ssh.Type("quit\r");
  ASSERT_TRUE(ssh.WaitForEnd());
  EXPECT_EQ(ssh.FinalResult(), kSSHDisconnected);
  EXPECT_EQ(ssh.FinalMessage(), "Disconnected from server for: Server says goodbye");
  EXPECT_NE(ssh.Output().find("quit"), std::string::npos) << ssh.Output();
}

}  // namespace
}  // namespace quill
