#include "ssh_socket_driver.h"

#include <algorithm>
#include <stdexcept>

#include "ssh/quick_ack.h"

namespace quill {
namespace {

constexpr size_t kReadSize = 32768;  // what the session reads per socket event
constexpr std::chrono::seconds kSendTimeout{10};
constexpr std::string_view kIdentification = "SSH-2.0-QuillmereTelnet";

}  // namespace

SshSocketDriver::SshSocketDriver(const Options& options)
    : options_(options), socket_(options.port, std::chrono::seconds(5)), readBuffer_(kReadSize) {
  SSHByteSink sink = [this](const uint8_t* bytes, size_t count) {
    socket_.SendAll(bytes, count, kSendTimeout);
  };
  SSHHostKeyCheck check{KnownHosts(options.knownHostsPath), "127.0.0.1", options.port};
  handler_ = std::make_unique<TSSHHandler>(kIdentification, options.user, options.password,
                                           std::move(sink), std::move(check));
}

bool SshSocketDriver::WaitForOutput(std::string_view text, std::chrono::milliseconds timeout) {
  // Each look starts where the previous one could not have matched, so waiting
  // through megabytes of output stays linear.
  size_t searchFrom = 0;
  return PumpUntil(
      [&] {
        const bool found = output_.find(text, searchFrom) != std::string::npos;
        if (output_.size() >= text.size()) searchFrom = output_.size() - text.size() + 1;
        return found;
      },
      timeout);
}

bool SshSocketDriver::WaitForOutputBytes(size_t count, std::chrono::milliseconds timeout) {
  return PumpUntil([&] { return outputCount_ >= count; }, timeout);
}

bool SshSocketDriver::WaitForPrompt(std::chrono::milliseconds timeout) {
  return PumpUntil([&] { return prompt_.has_value(); }, timeout);
}

bool SshSocketDriver::WaitForEnd(std::chrono::milliseconds timeout) {
  return PumpUntil([&] { return Ended(); }, timeout);
}

void SshSocketDriver::SubmitLogin(std::string_view line) {
  prompt_.reset();
  TakeResult(handler_->SubmitLogin(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
}

void SshSocketDriver::Type(std::string_view text) {
  handler_->SendChannelData(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool SshSocketDriver::PumpUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    if (Ended() || Clock::now() >= deadline) return false;
    PumpOnce(deadline);
  }
  return true;
}

void SshSocketDriver::PumpOnce(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  const auto read =
      socket_.Read(readBuffer_.data(), readBuffer_.size(), std::max(left, std::chrono::milliseconds(0)));
  if (read.status == LoopbackSocket::ReadStatus::Closed) {
    socketClosed_ = true;
    return;
  }
  if (read.status == LoopbackSocket::ReadStatus::Timeout) return;
  // As the session does: every server message is acknowledged at once until the shell is up.
  if (!handler_->ChannelOpen()) RearmQuickAck(socket_.Descriptor());
  TakeResult(handler_->ReceiveData(readBuffer_.data(), read.count));
  handler_->CheckWindow();
}

void SshSocketDriver::TakeResult(int32_t result) {
  // Output comes before the result is looked at: data that preceded the end counts.
  const auto data = handler_->Output();
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  outputCount_ += text.size();
  if (options_.outputSink) {
    options_.outputSink(text);
  } else {
    output_.append(text);
  }
  if (result >= 0) return;
  if (result == kSSHLoginPrompt) {
    prompt_ = handler_->Message();
  } else if (result == kSSHHostKeyConfirm) {
    questions_.push_back(handler_->PendingHostKey());
    TakeResult(handler_->ContinueHostKey(options_.hostKeyDecision));
  } else {
    finalResult_ = result;
    finalMessage_ = handler_->Message();
  }
}

}  // namespace quill
