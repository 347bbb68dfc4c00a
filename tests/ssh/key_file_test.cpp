// Private key files that ssh-keygen makes at test time, plain and under a
// passphrase (bcrypt_pbkdf + aes256-ctr): each opens, matches its .pub file
// and signs what the server's check accepts; a wrong passphrase is named.
#include <gtest/gtest.h>

#include <sstream>

#include "fake_server.h"
#include "ssh/base64.h"
#include "ssh/key_file.h"
#include "ssh/public_key.h"
#include "ssh_keygen.h"

namespace quill::test {
namespace {

Bytes PubFileBlob(const SshKeygenFile& key) {
  std::istringstream fields(key.PublicText());
  std::string type, base64;
  fields >> type >> base64;
  return Base64Decode(base64).value_or(Bytes{});
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

struct KeyCase {
  const char* type;
  int bits;
  const char* algorithm;
};

TEST(KeyFile, SshKeygenKeysOpenAndSignWithAndWithoutAPassphrase) {
  const KeyCase cases[] = {{"ed25519", 0, "ssh-ed25519"},         {"ecdsa", 256, "ecdsa-sha2-nistp256"},
                           {"ecdsa", 384, "ecdsa-sha2-nistp384"}, {"ecdsa", 521, "ecdsa-sha2-nistp521"},
                           {"rsa", 2048, "rsa-sha2-512"},         {"rsa", 3072, "rsa-sha2-256"}};
  const Bytes data = ToBytes("session id and userauth request");
  for (const KeyCase& c : cases) {
    for (const std::string passphrase : {"", "correct horse"}) {
      const SshKeygenFile made(c.type, c.bits, passphrase);
      if (!made.Made()) GTEST_SKIP() << "ssh-keygen is not available";
      std::string problem;
      const auto file = ParseKeyFile(made.Text(), problem);
      ASSERT_TRUE(file.has_value()) << c.algorithm << ": " << problem;
      EXPECT_EQ(file->Encrypted(), !passphrase.empty());
      EXPECT_EQ(file->publicBlob, PubFileBlob(made)) << c.algorithm;
      const auto key = OpenKeyFile(*file, AsBytes(passphrase), problem);
      ASSERT_TRUE(key.has_value()) << c.algorithm << ": " << problem;
      const Bytes signature = SignWithKey(key->key.get(), c.algorithm, data);
      EXPECT_EQ(VerifySignature(c.algorithm, key->publicBlob, signature, data), "") << c.algorithm;
      if (!passphrase.empty()) {
        EXPECT_FALSE(OpenKeyFile(*file, AsBytes("wrong horse"), problem).has_value());
        EXPECT_EQ(problem, "wrong passphrase");
      }
    }
  }
}

TEST(KeyFile, ShortRsaKeyAndForeignFilesAreRefused) {
  const SshKeygenFile made("rsa", 1024, "");
  if (!made.Made()) GTEST_SKIP() << "ssh-keygen is not available";
  std::string problem;
  const auto file = ParseKeyFile(made.Text(), problem);
  ASSERT_TRUE(file.has_value()) << problem;
  EXPECT_FALSE(OpenKeyFile(*file, {}, problem).has_value());
  EXPECT_EQ(problem, "RSA key of 1024 bits refused: at least 2048 bits are needed");

  EXPECT_FALSE(ParseKeyFile("-----BEGIN RSA PRIVATE KEY-----\nAAAA\n-----END RSA PRIVATE KEY-----\n", problem));
  EXPECT_EQ(problem, "not an OpenSSH private key file");
  EXPECT_FALSE(ParseKeyFile("-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEA\n"
                            "-----END OPENSSH PRIVATE KEY-----\n",
                            problem));
  EXPECT_EQ(problem, "malformed key file");
}

}  // namespace
}  // namespace quill::test
