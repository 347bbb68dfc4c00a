#include "ssh/agent_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "ssh/openssl_support.h"
#include "ssh/wire_format.h"

namespace quill {
namespace {

constexpr uint8_t kRequestIdentities = 11;
constexpr uint8_t kIdentitiesAnswer = 12;
constexpr uint8_t kSignRequest = 13;
constexpr uint8_t kSignResponse = 14;
constexpr uint32_t kMaxReply = 256 * 1024;
constexpr uint32_t kMaxIdentities = 1024;

class Socket {
 public:
  explicit Socket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd_ < 0 || path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.data(), path.size());
    // The agent answers at once; a stuck one must not hang the session.
    timeval timeout{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  bool Connected() const { return connected_; }
  bool Write(const uint8_t* bytes, size_t count) {
    while (count > 0) {
      const ssize_t n = send(fd_, bytes, count, MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  }
  bool Read(uint8_t* bytes, size_t count) {
    while (count > 0) {
      const ssize_t n = recv(fd_, bytes, count, 0);
      if (n <= 0) return false;
      bytes += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  bool connected_ = false;
};

}  // namespace

std::optional<std::vector<uint8_t>> SSHAgentClient::Exchange(const std::vector<uint8_t>& request) const {
  if (path_.empty()) return std::nullopt;
  Socket agent(path_);
  const std::vector<uint8_t> framed = StringField(request);
  uint8_t lengthField[4];
  if (!agent.Connected() || !agent.Write(framed.data(), framed.size()) || !agent.Read(lengthField, 4)) {
    return std::nullopt;
  }
  const uint32_t length = LoadUInt32BE(lengthField);
  if (length == 0 || length > kMaxReply) return std::nullopt;
  std::vector<uint8_t> reply(length);
  if (!agent.Read(reply.data(), length)) return std::nullopt;
  return reply;
}

std::optional<std::vector<SSHAgentIdentity>> SSHAgentClient::Identities() const {
  const auto reply = Exchange({kRequestIdentities});
  if (!reply || (*reply)[0] != kIdentitiesAnswer) return std::nullopt;
  SSHWireReader reader(std::span<const uint8_t>(*reply).subspan(1));
  const uint32_t count = reader.ReadUInt32();
  if (count > kMaxIdentities) return std::nullopt;
  std::vector<SSHAgentIdentity> identities;
  for (uint32_t i = 0; i < count; ++i) {
    const std::span<const uint8_t> blob = reader.ReadString();
    const std::string_view comment = AsText(reader.ReadString());
    if (reader.Failed()) return std::nullopt;
    identities.push_back({{blob.begin(), blob.end()}, std::string(comment)});
  }
  return identities;
}

std::vector<uint8_t> SSHAgentClient::Sign(std::span<const uint8_t> keyBlob, std::span<const uint8_t> data,
                                          uint32_t flags) const {
  std::vector<uint8_t> request{kSignRequest};
  for (const std::vector<uint8_t>& field : {StringField(keyBlob), StringField(data)}) {
    request.insert(request.end(), field.begin(), field.end());
  }
  uint8_t flagField[4];
  StoreUInt32BE(flagField, flags);
  request.insert(request.end(), flagField, flagField + 4);
  const auto reply = Exchange(request);
  if (!reply || (*reply)[0] != kSignResponse) return {};
  SSHWireReader reader(std::span<const uint8_t>(*reply).subspan(1));
  const std::span<const uint8_t> signature = reader.ReadString();
  if (reader.Failed()) return {};
  return {signature.begin(), signature.end()};
}

}  // namespace quill
