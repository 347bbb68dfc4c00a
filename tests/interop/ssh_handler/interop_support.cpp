#include "interop_support.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "peer_server.h"

namespace quill {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

size_t CountOccurrences(const std::string& text, const std::string& needle) {
  size_t count = 0;
  for (size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1)) {
    ++count;
  }
  return count;
}

std::string SshKeygenFingerprint(const std::string& pubPath) {
  std::string listing;
  FILE* pipe = popen(("ssh-keygen -E sha256 -lf " + pubPath).c_str(), "r");
  if (pipe == nullptr) return listing;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) listing += buffer;
  pclose(pipe);
  std::istringstream fields(listing);
  std::string bits, fingerprint;
  fields >> bits >> fingerprint;
  return fingerprint;
}

std::string NumberLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + "\r\n";
  return text;
}

std::string BetweenMarks(const std::string& output) {
  const size_t begin = output.find("BEGIN-MARK\r\n");
  if (begin == std::string::npos) return {};
  const size_t start = begin + 12;
  const size_t end = output.find("END-MARK", start);
  return end == std::string::npos ? std::string() : output.substr(start, end - start);
}

::testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure()
         << "got " << actual.size() << " bytes, expected " << expected.size()
         << "; first difference at byte " << at << ": got \""
         << actual.substr(at, 40) << "\", expected \"" << expected.substr(at, 40) << "\"";
}

SshSocketDriver::Options DriverOptions(uint16_t port, std::string user, std::string password,
                                       const ScratchFolder& folder, HostKeyDecision decision) {
  SshSocketDriver::Options options;
  options.port = port;
  options.user = std::move(user);
  options.password = std::move(password);
  options.knownHostsPath = folder.Path() + "/known_hosts";
  options.hostKeyDecision = decision;
  return options;
}

bool SshdUsable() {
  if (geteuid() != 0) return false;
  static std::once_flag userMade;
  std::call_once(userMade, MakeTestUser);
  return true;
}

}  // namespace quill
