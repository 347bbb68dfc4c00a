#pragma once
// Key files made by ssh-keygen at test time, removed when the object goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace quill::test {

class SshKeygenFile {
 public:
  // type "ed25519", "ecdsa" or "rsa"; bits 0 for ssh-keygen's default.
  SshKeygenFile(const std::string& type, int bits, const std::string& passphrase) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = ::testing::TempDir() + "quill_key_" + info->name() + "_" + type + std::to_string(bits) +
            (passphrase.empty() ? "" : "_locked") + "_" + std::to_string(getpid());
    Remove();
    const std::string command = "ssh-keygen -q -t " + type + (bits ? " -b " + std::to_string(bits) : "") +
                                " -N '" + passphrase + "' -C quill-test -f " + path_ + " >/dev/null 2>&1";
    made_ = std::system(command.c_str()) == 0;
  }
  ~SshKeygenFile() { Remove(); }
  SshKeygenFile(const SshKeygenFile&) = delete;
  SshKeygenFile& operator=(const SshKeygenFile&) = delete;

  bool Made() const { return made_; }  // false when ssh-keygen is missing or failed
  const std::string& Path() const { return path_; }
  std::string Text() const { return Read(path_); }
  std::string PublicText() const { return Read(path_ + ".pub"); }

 private:
  static std::string Read(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  void Remove() const {
    std::remove(path_.c_str());
    std::remove((path_ + ".pub").c_str());
  }

  std::string path_;
  bool made_ = false;
};

}  // namespace quill::test
