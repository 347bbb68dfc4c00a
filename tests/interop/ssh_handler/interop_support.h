#pragma once
// What the interop tests of TSSHHandler share: the test account, text helpers
// and the driver options for a server on loopback.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "scratch_folder.h"
#include "ssh_socket_driver.h"

namespace quill {

inline constexpr char kUser[] = "quilltest";
inline constexpr char kPassword[] = "quill-pass-123";
inline constexpr char kSshdSkipReason[] =
    "sshd needs root: it checks passwords in /etc/shadow, and the test user must be created";

std::string ReadFile(const std::string& path);
size_t CountOccurrences(const std::string& text, const std::string& needle);
// The fingerprint OpenSSH prints for a public key file.
std::string SshKeygenFingerprint(const std::string& pubPath);
// "1\r\n2\r\n...count\r\n"
std::string NumberLines(int count);
// The text between "BEGIN-MARK" CR LF and "END-MARK", or nothing.
std::string BetweenMarks(const std::string& output);
// Compares long texts without printing megabytes on failure.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected);

SshSocketDriver::Options DriverOptions(uint16_t port, std::string user, std::string password,
                                       const ScratchFolder& folder,
                                       HostKeyDecision decision = HostKeyDecision::AcceptOnce);

// sshd needs root for password logins; the account it accepts is made once.
bool SshdUsable();

}  // namespace quill
