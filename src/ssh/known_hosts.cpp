#include "ssh/known_hosts.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "crypto/hmac.h"
#include "crypto/sha256.h"
#include "ssh/base64.h"

namespace quill {
namespace {

constexpr uint16_t kDefaultSshPort = 22;
constexpr std::string_view kHashedPrefix = "|1|";

std::string Lowercase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The host as OpenSSH names it in known_hosts: lower case, "[host]:port" unless port 22.
std::string HostEntryName(std::string_view host, uint16_t port) {
  const std::string name = Lowercase(host);
  if (port == kDefaultSshPort) return name;
  return "[" + name + "]:" + std::to_string(port);
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t", pos);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return fields;
}

// "|1|salt|hash": hash = HMAC-SHA1 keyed with the 20-byte salt over the host name.
bool HashedNameMatches(std::string_view field, std::string_view name) {
  field.remove_prefix(kHashedPrefix.size());
  const size_t bar = field.find('|');
  if (bar == std::string_view::npos) return false;
  const auto salt = Base64Decode(field.substr(0, bar));
  const auto hash = Base64Decode(field.substr(bar + 1));
  if (!salt || !hash || salt->size() != kHmacKeySize || hash->size() != kSHA1DigestSize) {
    return false;
  }
  uint8_t inner[kHmacPadSize];
  uint8_t outer[kHmacPadSize];
  BuildHmacPads(salt->data(), inner, outer);
  uint8_t mac[kSHA1DigestSize];
  HmacSha1(reinterpret_cast<const uint8_t*>(name.data()), name.size(), inner, outer, mac);
  return std::equal(mac, mac + kSHA1DigestSize, hash->begin());
}

bool HostFieldMatches(std::string_view field, std::string_view name) {
  if (field.starts_with(kHashedPrefix)) return HashedNameMatches(field, name);
  size_t pos = 0;
  while (pos <= field.size()) {
    size_t comma = field.find(',', pos);
    if (comma == std::string_view::npos) comma = field.size();
    if (Lowercase(field.substr(pos, comma - pos)) == name) return true;
    pos = comma + 1;
  }
  return false;
}

enum class Marker { None, Revoked, Other };

struct HostLine {
  Marker marker;
  std::string_view hosts;
  std::string_view keyType;
  std::vector<uint8_t> keyBlob;
};

// Comments, blank lines and lines that do not parse give nothing.
std::optional<HostLine> ParseLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  auto fields = SplitFields(line);
  if (fields.empty() || fields[0].starts_with('#')) return std::nullopt;
  Marker marker = Marker::None;
  if (fields[0].starts_with('@')) {
    marker = fields[0] == "@revoked" ? Marker::Revoked : Marker::Other;
    fields.erase(fields.begin());
  }
  if (fields.size() < 3) return std::nullopt;
  auto blob = Base64Decode(fields[2]);
  if (!blob || blob->empty()) return std::nullopt;
  return HostLine{marker, fields[0], fields[1], std::move(*blob)};
}

// A name or key type that would split or comment out the line, or that OpenSSH
// would read as a pattern, cannot be written.
bool FitsInLine(std::string_view text) {
  if (text.empty() || text.front() == '#' || text.front() == '@' || text.front() == '|' ||
      text.front() == '!') {
    return false;
  }
  return std::none_of(text.begin(), text.end(), [](unsigned char c) {
    return c <= ' ' || c == 0x7f || c == ',' || c == '*' || c == '?';
  });
}

[[noreturn]] void ThrowFileError(const std::string& path, const std::string& reason) {
  throw std::runtime_error("cannot write known hosts file " + path + ": " + reason);
}

void CreateParentFolder(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return;
  std::error_code error;
  if (std::filesystem::create_directories(parent, error)) {
    std::filesystem::permissions(parent, std::filesystem::perms::owner_all, error);
  }
  if (error) ThrowFileError(path, error.message());
}

void WriteAll(int fd, const std::string& path, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(path, std::strerror(errno));
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
}

// True when the file has content whose last byte is not a newline.
bool LacksFinalNewline(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size == 0) return false;
  char last = '\n';
  return pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

}  // namespace

std::string HostKeyFingerprint(std::span<const uint8_t> keyBlob) {
  uint8_t digest[kSHA256DigestSize];
  SHA256Digest(keyBlob.data(), keyBlob.size(), digest);
  return "SHA256:" + Base64Encode(digest, /*padded=*/false);
}

KnownHosts::KnownHosts(std::string path) : path_(std::move(path)) {}

std::string KnownHosts::DefaultPath() {
  std::string config;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* entry = getpwuid(getuid());
      home = entry != nullptr ? entry->pw_dir : "";
    }
    config = std::string(home) + "/.config";
  }
  return config + "/QuillmereTelnet/known_hosts";
}

const std::string& KnownHosts::Path() const { return path_; }

KnownHosts::Result KnownHosts::Lookup(std::string_view host, uint16_t port,
                                      std::string_view keyType,
                                      std::span<const uint8_t> keyBlob) const {
  const std::string name = HostEntryName(host, port);
  std::optional<std::string> otherKeyFingerprint;
  std::vector<std::string> otherTypes;
  std::ifstream file(path_);
  std::string text;
  bool known = false;
  while (std::getline(file, text)) {
    const auto line = ParseLine(text);
    if (!line || line->marker == Marker::Other) continue;
    const bool sameKey =
        std::equal(line->keyBlob.begin(), line->keyBlob.end(), keyBlob.begin(), keyBlob.end());
    // A revoked key is refused for every host, whatever other lines say about it.
    if (line->marker == Marker::Revoked) {
      if (sameKey) return {HostKeyStatus::Revoked, {}, {}};
      continue;
    }
    if (!HostFieldMatches(line->hosts, name)) continue;
    if (line->keyType != keyType) {
      const std::string type(line->keyType);
      if (std::find(otherTypes.begin(), otherTypes.end(), type) == otherTypes.end()) otherTypes.push_back(type);
      continue;
    }
    if (sameKey) {
      known = true;
    } else if (!otherKeyFingerprint) {
      otherKeyFingerprint = HostKeyFingerprint(line->keyBlob);
    }
  }
  if (known) return {HostKeyStatus::Known, {}, {}};
  if (otherKeyFingerprint) return {HostKeyStatus::Changed, *otherKeyFingerprint, {}};
  if (!otherTypes.empty()) return {HostKeyStatus::OtherTypeKnown, {}, std::move(otherTypes)};
  return {HostKeyStatus::New, {}, {}};
}

std::vector<std::string> KnownHosts::KeyTypes(std::string_view host, uint16_t port) const {
  const std::string name = HostEntryName(host, port);
  std::vector<std::string> types;
  std::ifstream file(path_);
  std::string text;
  while (std::getline(file, text)) {
    const auto line = ParseLine(text);
    if (!line || !HostFieldMatches(line->hosts, name)) continue;
    if (std::find(types.begin(), types.end(), line->keyType) == types.end()) types.emplace_back(line->keyType);
  }
  return types;
}

void KnownHosts::Add(std::string_view host, uint16_t port, std::string_view keyType,
                     std::span<const uint8_t> keyBlob) const {
  if (!FitsInLine(host)) ThrowFileError(path_, "host name not usable in a known_hosts line");
  if (!FitsInLine(keyType)) ThrowFileError(path_, "key type not usable in a known_hosts line");
  if (keyBlob.empty()) ThrowFileError(path_, "empty host key");
  CreateParentFolder(path_);

  const int fd = open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) ThrowFileError(path_, std::strerror(errno));
  std::string line = LacksFinalNewline(fd) ? "\n" : "";
  line += HostEntryName(host, port) + " " + std::string(keyType) + " " + Base64Encode(keyBlob) + "\n";
  try {
    WriteAll(fd, path_, line);
  } catch (...) {
    close(fd);
    throw;
  }
  if (close(fd) != 0) ThrowFileError(path_, std::strerror(errno));
}

}  // namespace quill
