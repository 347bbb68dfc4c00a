#pragma once
// Host-key pinning: a store in OpenSSH's known_hosts line format, so a key the
// user accepted once is recognised later and a changed key is never taken silently.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// OtherTypeKnown: the host is on file only with keys of other types.
enum class HostKeyStatus { Known, New, Changed, OtherTypeKnown, Revoked };

// "SHA256:" followed by the unpadded base64 of SHA-256 of the key blob, as
// OpenSSH prints it.
std::string HostKeyFingerprint(std::span<const uint8_t> keyBlob);

// One known_hosts file. Lines hold plain host names (comma lists allowed) or
// hashed names "|1|salt|hash", written "[host]:port" for ports other than 22,
// then the key type and the base64 key blob. A key on a line marked @revoked is
// refused for every host, as OpenSSH does. Comments, blank lines, @cert-authority
// lines (certificates are not supported) and malformed lines are skipped.
class KnownHosts {
 public:
  explicit KnownHosts(std::string path);

  // $XDG_CONFIG_HOME (or ~/.config) + "/QuillmereTelnet/known_hosts".
  static std::string DefaultPath();

  const std::string& Path() const;

  struct Result {
    HostKeyStatus status;
    std::string knownFingerprint;  // the stored key's fingerprint when Changed
    std::vector<std::string> knownTypes;  // OtherTypeKnown: the types on file, in file order
  };

  // Revoked when an @revoked line holds this key; otherwise Known when a line for
  // this host holds it; Changed when lines for this host hold only other keys of
  // the same type; OtherTypeKnown when they hold keys of other types only (as
  // OpenSSH warns, the host may have changed its key, or someone poses as it); New
  // otherwise (also when the file is missing or unreadable, so the user is asked
  // rather than the key trusted).
  Result Lookup(std::string_view host, uint16_t port, std::string_view keyType,
                std::span<const uint8_t> keyBlob) const;

  // The key types on file for this host, in file order, each once.
  std::vector<std::string> KeyTypes(std::string_view host, uint16_t port) const;

  // Appends a plain line, creating the folder and the file (mode 0600) if needed.
  // Throws std::runtime_error naming the file and the reason, also for a host name
  // or key type that would break the line (blanks, control bytes, commas, a
  // leading '#', '@', '|' or '!', the pattern characters '*' and '?').
  void Add(std::string_view host, uint16_t port, std::string_view keyType,
           std::span<const uint8_t> keyBlob) const;

 private:
  std::string path_;
};

}  // namespace quill
