#pragma once
// The keys public-key authentication offers, in order: the agent's
// ($SSH_AUTH_SOCK), then the key files given or the default ones
// (~/.ssh/id_ed25519, id_ecdsa, id_rsa), and the signatures made with them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/agent_client.h"
#include "ssh/key_file.h"

namespace quill {

struct SSHAuthOptions {
  bool useAgent = false;
  std::string agentSocket;                 // empty: $SSH_AUTH_SOCK
  std::vector<std::string> identityFiles;  // tried in this order
  bool defaultIdentityFiles = false;       // when no file is given
  std::string passphrase;                  // for the key files; empty: asked

  // The agent, then the default key files: what an interactive login offers.
  static SSHAuthOptions Standard() {
    SSHAuthOptions options;
    options.useAgent = true;
    options.defaultIdentityFiles = true;
    return options;
  }
};

class SSHPublicKeyAuth {
 public:
  struct Candidate {
    std::vector<uint8_t> blob;
    bool fromAgent = false;
    std::string path;                 // a key file's
    std::optional<SSHKeyFile> file;   // a key file's
  };

  explicit SSHPublicKeyAuth(SSHAuthOptions options);
  ~SSHPublicKeyAuth();

  // Any key can be offered at all (an agent or key files are set up).
  bool Configured() const;
  // The next key to offer, or nullptr when all were offered. Keys are looked
  // up on the first call; files missing or not in OpenSSH's format are passed over.
  const Candidate* Next();

  // The signature algorithm for a key type: for RSA the SHA-2 one the server
  // lists in server-sig-algs (rsa-sha2-512 when it sent no list).
  static std::string AlgorithmFor(std::string_view keyType, std::string_view serverSigAlgs);

  enum class SignOutcome { Signed, NeedPassphrase, Failed };
  // Signs data with the key; a locked key file opens with the configured or
  // the last given passphrase. problem says why it failed.
  SignOutcome Sign(const Candidate& key, std::string_view algorithm, std::span<const uint8_t> data,
                   std::vector<uint8_t>& signature, std::string& problem);
  // A passphrase typed by the user, tried by the next Sign.
  void SetPassphrase(std::string_view passphrase);

 private:
  void Load();

  SSHAuthOptions options_;
  SSHAgentClient agent_;
  bool loaded_ = false;
  std::vector<Candidate> candidates_;
  size_t next_ = 0;
};

}  // namespace quill
