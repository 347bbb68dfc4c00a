#pragma once
// Drives a TSSHHandler over a blocking loopback socket the way the session does:
// one read of at most 32768 bytes at a time into ReceiveData, the channel output
// collected, CheckWindow after every read. Every wait has a deadline.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loopback_socket.h"
#include "ssh/ssh_handler.h"

namespace quill {

class SshSocketDriver {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kDefaultTimeout{20};

  struct Options {
    uint16_t port = 0;
    std::string user;
    std::string password;
    std::string knownHostsPath;
    // How a host-key question is answered.
    HostKeyDecision hostKeyDecision = HostKeyDecision::AcceptOnce;
    // When set, channel output streams here instead of collecting in Output().
    std::function<void(std::string_view)> outputSink;
  };

  // Connects; throws std::runtime_error when the server cannot be reached.
  explicit SshSocketDriver(const Options& options);

  // Each Wait pumps socket reads through the handler until its condition holds
  // (true), or the connection ends or the deadline passes (false).
  bool WaitForOutput(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);
  // At least count bytes of channel output in all.
  bool WaitForOutputBytes(size_t count, std::chrono::milliseconds timeout = kDefaultTimeout);
  // A login prompt: its text is then in Prompt() until the next SubmitLogin.
  bool WaitForPrompt(std::chrono::milliseconds timeout = kDefaultTimeout);
  // The end of the connection: a final result, or the server closing the socket.
  bool WaitForEnd(std::chrono::milliseconds timeout = kDefaultTimeout);

  void SubmitLogin(std::string_view line);
  void Type(std::string_view text);

  // Everything the channel delivered so far (without an output sink).
  const std::string& Output() const { return output_; }
  const std::optional<std::string>& Prompt() const { return prompt_; }
  // The handler's last negative result other than a prompt or a host-key pause
  // (0 while none), and its message.
  int32_t FinalResult() const { return finalResult_; }
  const std::string& FinalMessage() const { return finalMessage_; }
  bool SocketClosed() const { return socketClosed_; }
  // Host-key questions asked so far.
  const std::vector<SSHHostKeyQuestion>& HostKeyQuestions() const { return questions_; }
  const TSSHHandler& Handler() const { return *handler_; }

 private:
  // One socket read (or a wait until the deadline) fed through the handler.
  void PumpOnce(Clock::time_point deadline);
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  void TakeResult(int32_t result);
  bool Ended() const { return finalResult_ != 0 || socketClosed_; }

  Options options_;
  LoopbackSocket socket_;
  std::unique_ptr<TSSHHandler> handler_;
  std::vector<uint8_t> readBuffer_;
  std::string output_;
  size_t outputCount_ = 0;
  std::optional<std::string> prompt_;
  std::vector<SSHHostKeyQuestion> questions_;
  int32_t finalResult_ = 0;
  std::string finalMessage_;
  bool socketClosed_ = false;
};

}  // namespace quill
