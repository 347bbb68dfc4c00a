#pragma once
// A client of the SSH agent ($SSH_AUTH_SOCK, draft-miller-ssh-agent): lists
// the agent's keys and has it sign the user-authentication data, so that the
// private keys never enter this process.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quill {

struct SSHAgentIdentity {
  std::vector<uint8_t> blob;
  std::string comment;
};

class SSHAgentClient {
 public:
  static constexpr uint32_t kRsaSha2_256 = 2;
  static constexpr uint32_t kRsaSha2_512 = 4;

  // socketPath: the agent's Unix socket; empty means no agent.
  explicit SSHAgentClient(std::string socketPath) : path_(std::move(socketPath)) {}

  // The agent's keys; nothing when there is no agent or it fails to answer.
  std::optional<std::vector<SSHAgentIdentity>> Identities() const;
  // The signature blob (string algorithm, string signature) of data by the
  // key blob; flags pick SHA-2 for RSA. Empty when the agent refuses.
  std::vector<uint8_t> Sign(std::span<const uint8_t> keyBlob, std::span<const uint8_t> data, uint32_t flags) const;

 private:
  // One request and its answer (message number first); nothing on failure.
  std::optional<std::vector<uint8_t>> Exchange(const std::vector<uint8_t>& request) const;

  std::string path_;
};

}  // namespace quill
