#include "ssh/public_key_auth.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ssh/public_key.h"
#include "ssh/wire_format.h"

namespace quill {
namespace {

std::string AgentSocket(const SSHAuthOptions& options) {
  if (!options.useAgent) return {};
  if (!options.agentSocket.empty()) return options.agentSocket;
  const char* socket = std::getenv("SSH_AUTH_SOCK");
  return socket == nullptr ? std::string() : std::string(socket);
}

std::vector<std::string> KeyFiles(const SSHAuthOptions& options) {
  if (!options.identityFiles.empty() || !options.defaultIdentityFiles) return options.identityFiles;
  const char* home = std::getenv("HOME");
  if (home == nullptr) return {};
  std::vector<std::string> files;
  for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) files.push_back(std::string(home) + "/.ssh/" + name);
  return files;
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

SSHPublicKeyAuth::SSHPublicKeyAuth(SSHAuthOptions options)
    : options_(std::move(options)), agent_(AgentSocket(options_)) {}

SSHPublicKeyAuth::~SSHPublicKeyAuth() { WipeBytes(options_.passphrase.data(), options_.passphrase.size()); }

bool SSHPublicKeyAuth::Configured() const { return !AgentSocket(options_).empty() || !KeyFiles(options_).empty(); }

void SSHPublicKeyAuth::Load() {
  loaded_ = true;
  if (const auto identities = agent_.Identities()) {
    for (const SSHAgentIdentity& identity : *identities) {
      Candidate key;
      key.blob = identity.blob;
      key.fromAgent = true;
      candidates_.push_back(std::move(key));
    }
  }
  for (const std::string& path : KeyFiles(options_)) {
    std::ifstream stream(path);
    if (!stream) continue;
    std::stringstream text;
    text << stream.rdbuf();
    std::string problem;
    std::optional<SSHKeyFile> file = ParseKeyFile(text.str(), problem);
    if (!file) continue;
    Candidate key;
    key.blob = file->publicBlob;
    key.path = path;
    key.file = std::move(file);
    // The agent may hold the same key: offered once.
    bool known = false;
    for (const Candidate& other : candidates_) known = known || other.blob == key.blob;
    if (!known) candidates_.push_back(std::move(key));
  }
}

const SSHPublicKeyAuth::Candidate* SSHPublicKeyAuth::Next() {
  if (!loaded_) Load();
  while (next_ < candidates_.size()) {
    const Candidate& key = candidates_[next_++];
    if (!KeyBlobType(key.blob).empty()) return &key;
  }
  return nullptr;
}

std::string SSHPublicKeyAuth::AlgorithmFor(std::string_view keyType, std::string_view serverSigAlgs) {
  if (keyType != "ssh-rsa") return std::string(keyType);
  // OpenSSH from 8.8 refuses SHA-1 ssh-rsa; a server that names no SHA-2
  // algorithm predates them.
  if (serverSigAlgs.empty() || NameListContains(serverSigAlgs, "rsa-sha2-512")) return "rsa-sha2-512";
  if (NameListContains(serverSigAlgs, "rsa-sha2-256")) return "rsa-sha2-256";
  return "ssh-rsa";
}

void SSHPublicKeyAuth::SetPassphrase(std::string_view passphrase) {
  WipeBytes(options_.passphrase.data(), options_.passphrase.size());
  options_.passphrase = passphrase;
}

SSHPublicKeyAuth::SignOutcome SSHPublicKeyAuth::Sign(const Candidate& key, std::string_view algorithm,
                                                     std::span<const uint8_t> data,
                                                     std::vector<uint8_t>& signature, std::string& problem) {
  if (key.fromAgent) {
    const uint32_t flags = algorithm == "rsa-sha2-512"   ? SSHAgentClient::kRsaSha2_512
                           : algorithm == "rsa-sha2-256" ? SSHAgentClient::kRsaSha2_256
                                                         : 0;
    signature = agent_.Sign(key.blob, data, flags);
    problem = signature.empty() ? "the agent refused to sign" : "";
    return signature.empty() ? SignOutcome::Failed : SignOutcome::Signed;
  }
  if (key.file->Encrypted() && options_.passphrase.empty()) return SignOutcome::NeedPassphrase;
  const std::optional<SSHPrivateKey> opened = OpenKeyFile(*key.file, AsBytes(options_.passphrase), problem);
  if (!opened) return SignOutcome::Failed;
  signature = SignWithKey(opened->key.get(), algorithm, data);
  if (signature.empty()) problem = "signing failed";
  return signature.empty() ? SignOutcome::Failed : SignOutcome::Signed;
}

}  // namespace quill
