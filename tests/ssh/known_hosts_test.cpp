#include "ssh/known_hosts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ssh/base64.h"

namespace quill {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

// Runs a shell command and returns its standard output.
std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The base64 blob (second field) of an OpenSSH public key file.
std::vector<uint8_t> PublicKeyBlob(const std::string& pubPath) {
  std::istringstream fields(ReadFile(pubPath));
  std::string type, blob;
  fields >> type >> blob;
  return Base64Decode(blob).value_or(std::vector<uint8_t>{});
}

class KnownHostsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quill-known-hosts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

// --- base64 ---

TEST(Base64, EncodesRfc4648VectorsPaddedAndUnpadded) {
  const struct { const char* plain; const char* padded; const char* unpadded; } cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    const auto plain = Bytes(c.plain);
    EXPECT_EQ(Base64Encode(plain), c.padded) << c.plain;
    EXPECT_EQ(Base64Encode(plain, false), c.unpadded) << c.plain;
    EXPECT_EQ(Base64Decode(c.padded), plain) << c.padded;
    EXPECT_EQ(Base64Decode(c.unpadded), plain) << c.unpadded;
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  for (size_t length = 0; length <= all.size(); length += 37) {
    const std::vector<uint8_t> part(all.begin(), all.begin() + length);
    EXPECT_EQ(Base64Decode(Base64Encode(part)), part);
  }
}

TEST(Base64, RejectsTextThatNoEncoderWrites) {
  for (const char* bad : {"Z", "Zm9vY", "Zg=", "Zg===", "Z===", "=Zg=", "Zm=v", "Zm9v\n",
                          "Zm 9v", "Zh==", "Zm9=", "Zm9v!A==", "===="}) {
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  }
}

// --- fingerprint ---

TEST_F(KnownHostsFile, FingerprintMatchesSshKeygen) {
  for (const char* type : {"ed25519", "dsa"}) {
    const std::string key = dir_ + "/key_" + type;
    ASSERT_EQ(std::system(("ssh-keygen -q -t " + std::string(type) + " -N '' -f " + key).c_str()), 0);
    // "256 SHA256:xxxx comment (ED25519)": the second field is the fingerprint.
    std::istringstream listing(CommandOutput("ssh-keygen -E sha256 -lf " + key + ".pub"));
    std::string bits, expected;
    listing >> bits >> expected;
    ASSERT_TRUE(expected.starts_with("SHA256:")) << expected;
    EXPECT_EQ(HostKeyFingerprint(PublicKeyBlob(key + ".pub")), expected) << type;
  }
}

// --- lookup ---

const std::string kKeyA = "AAAAB3NzaC1kc3MAAAABAQ==";  // "\0\0\0\7ssh-dss\0\0\0\1\1"
const std::string kKeyB = "AAAAB3NzaC1kc3MAAAABAg==";
const std::string kKeyC = "AAAAC3NzaC1lZDI1NTE5AAAAAQM=";

struct LookupCase {
  const char* name;
  std::string file;
  const char* host;
  uint16_t port;
  const char* keyType;
  std::string key;
  HostKeyStatus expected;
  std::string knownKey;  // the stored key reported when Changed
  std::vector<std::string> knownTypes = {};  // reported when OtherTypeKnown
};

TEST_F(KnownHostsFile, LookupTable) {
  const std::vector<LookupCase> cases = {
      {"empty file", "", "bbs.example", 22, "ssh-dss", kKeyA, HostKeyStatus::New, ""},
      {"plain name", "bbs.example ssh-dss " + kKeyA + "\n", "bbs.example", 22, "ssh-dss", kKeyA,
       HostKeyStatus::Known, ""},
      {"name compared without case", "BBS.Example ssh-dss " + kKeyA + "\n", "bbs.EXAMPLE", 22,
       "ssh-dss", kKeyA, HostKeyStatus::Known, ""},
      {"comma list", "other.example,bbs.example,10.0.0.1 ssh-dss " + kKeyA + " comment\n",
       "bbs.example", 22, "ssh-dss", kKeyA, HostKeyStatus::Known, ""},
      {"other host only", "other.example ssh-dss " + kKeyB + "\n", "bbs.example", 22, "ssh-dss",
       kKeyA, HostKeyStatus::New, ""},
      {"name prefix is no match", "bbs.example.org ssh-dss " + kKeyB + "\n", "bbs.example", 22,
       "ssh-dss", kKeyA, HostKeyStatus::New, ""},
      {"port in brackets", "[bbs.example]:2222 ssh-dss " + kKeyA + "\n", "bbs.example", 2222,
       "ssh-dss", kKeyA, HostKeyStatus::Known, ""},
      {"port 22 line does not cover another port", "bbs.example ssh-dss " + kKeyB + "\n",
       "bbs.example", 2222, "ssh-dss", kKeyA, HostKeyStatus::New, ""},
      {"other port line does not cover 22", "[bbs.example]:2222 ssh-dss " + kKeyB + "\n",
       "bbs.example", 22, "ssh-dss", kKeyA, HostKeyStatus::New, ""},
      {"changed key", "bbs.example ssh-dss " + kKeyB + "\n", "bbs.example", 22, "ssh-dss", kKeyA,
       HostKeyStatus::Changed, kKeyB},
      {"changed key on a port", "[bbs.example]:2222 ssh-dss " + kKeyB + "\n", "bbs.example", 2222,
       "ssh-dss", kKeyA, HostKeyStatus::Changed, kKeyB},
      {"a matching line wins over a stale one",
       "bbs.example ssh-dss " + kKeyB + "\nbbs.example ssh-dss " + kKeyA + "\n", "bbs.example", 22,
       "ssh-dss", kKeyA, HostKeyStatus::Known, ""},
      // Not a change of the key, and not a new host either: OpenSSH warns of it.
      {"other key type on file", "bbs.example ssh-ed25519 " + kKeyC + "\n", "bbs.example",
       22, "ssh-dss", kKeyA, HostKeyStatus::OtherTypeKnown, "", {"ssh-ed25519"}},
      {"other key types each once, in file order",
       "bbs.example ssh-rsa " + kKeyB + "\nother.example ssh-ecdsa " + kKeyB + "\nbbs.example ssh-ed25519 " +
           kKeyC + "\nbbs.example ssh-rsa " + kKeyC + "\n",
       "bbs.example", 22, "ssh-dss", kKeyA, HostKeyStatus::OtherTypeKnown, "", {"ssh-rsa", "ssh-ed25519"}},
      {"other key type on another port", "[bbs.example]:2222 ssh-ed25519 " + kKeyC + "\n", "bbs.example",
       22, "ssh-dss", kKeyA, HostKeyStatus::New, ""},
      {"a changed key of the same type comes first",
       "bbs.example ssh-ed25519 " + kKeyC + "\nbbs.example ssh-dss " + kKeyB + "\n", "bbs.example", 22,
       "ssh-dss", kKeyA, HostKeyStatus::Changed, kKeyB},
      {"a revoked key of another type is no key on file", "@revoked bbs.example ssh-ed25519 " + kKeyC + "\n",
       "bbs.example", 22, "ssh-dss", kKeyA, HostKeyStatus::New, ""},
      {"comments and blank lines",
       "# bbs.example ssh-dss " + kKeyB + "\n\n   \n  bbs.example ssh-dss " + kKeyA + "\n",
       "bbs.example", 22, "ssh-dss", kKeyA, HostKeyStatus::Known, ""},
      {"CR LF line ends", "bbs.example ssh-dss " + kKeyA + "\r\n", "bbs.example", 22, "ssh-dss",
       kKeyA, HostKeyStatus::Known, ""},
      {"no final newline", "x ssh-dss " + kKeyB + "\nbbs.example ssh-dss " + kKeyA, "bbs.example",
       22, "ssh-dss", kKeyA, HostKeyStatus::Known, ""},
      {"revoked key", "@revoked bbs.example ssh-dss " + kKeyA + "\n", "bbs.example", 22, "ssh-dss",
       kKeyA, HostKeyStatus::Revoked, ""},
      {"revoked beside a plain line for the key",
       "bbs.example ssh-dss " + kKeyA + "\n@revoked bbs.example ssh-dss " + kKeyA + "\n", "bbs.example",
       22, "ssh-dss", kKeyA, HostKeyStatus::Revoked, ""},
      {"revoked under another host name", "@revoked other.example ssh-dss " + kKeyA + "\n",
       "bbs.example", 2222, "ssh-dss", kKeyA, HostKeyStatus::Revoked, ""},
      {"another revoked key leaves the known one alone",
       "@revoked bbs.example ssh-dss " + kKeyB + "\nbbs.example ssh-dss " + kKeyA + "\n", "bbs.example",
       22, "ssh-dss", kKeyA, HostKeyStatus::Known, ""},
      {"cert-authority lines are skipped",
       "@cert-authority bbs.example ssh-dss " + kKeyA + "\n@cert-authority bbs.example ssh-dss " + kKeyB +
           "\n@revoked\n",
       "bbs.example", 22, "ssh-dss", kKeyA, HostKeyStatus::New, ""},
      {"malformed lines are skipped",
       "bbs.example ssh-dss\nbbs.example\nbbs.example ssh-dss not*base64\nbbs.example ssh-dss "
       "AAAA=B\n|1|short|x ssh-dss " + kKeyB + "\n\x01\xff garbage\n",
       "bbs.example", 22, "ssh-dss", kKeyA, HostKeyStatus::New, ""},
      {"hashed name with a bad salt length", "|1|AAAA|AAAAAAAAAAAAAAAAAAAAAAAAAAA= ssh-dss " + kKeyB + "\n",
       "bbs.example", 22, "ssh-dss", kKeyA, HostKeyStatus::New, ""},
  };
  const std::string path = dir_ + "/known_hosts";
  for (const auto& c : cases) {
    WriteFile(path, c.file);
    const auto key = Base64Decode(c.key).value();
    const auto result = KnownHosts(path).Lookup(c.host, c.port, c.keyType, key);
    EXPECT_EQ(result.status, c.expected) << c.name;
    const std::string expectedFingerprint =
        c.knownKey.empty() ? "" : HostKeyFingerprint(Base64Decode(c.knownKey).value());
    EXPECT_EQ(result.knownFingerprint, expectedFingerprint) << c.name;
    EXPECT_EQ(result.knownTypes, c.knownTypes) << c.name;
  }
}

TEST_F(KnownHostsFile, MissingFileGivesNew) {
  const auto key = Base64Decode(kKeyA).value();
  EXPECT_EQ(KnownHosts(dir_ + "/absent/known_hosts").Lookup("h", 22, "ssh-dss", key).status,
            HostKeyStatus::New);
}

// Names hashed by OpenSSH itself ("ssh-keygen -H") are found, on port 22 and others;
// a hashed line with another key reports the change.
TEST_F(KnownHostsFile, FindsNamesHashedBySshKeygen) {
  const std::string path = dir_ + "/known_hosts";
  WriteFile(path, "bbs.example ssh-dss " + kKeyA + "\n[127.0.0.1]:2222 ssh-dss " + kKeyB + "\n");
  ASSERT_EQ(std::system(("ssh-keygen -q -H -f " + path + " >/dev/null 2>&1").c_str()), 0);
  const std::string hashed = ReadFile(path);
  ASSERT_EQ(hashed.find("bbs.example"), std::string::npos) << hashed;
  ASSERT_NE(hashed.find("|1|"), std::string::npos) << hashed;

  const KnownHosts store(path);
  const auto keyA = Base64Decode(kKeyA).value();
  const auto keyB = Base64Decode(kKeyB).value();
  EXPECT_EQ(store.Lookup("bbs.example", 22, "ssh-dss", keyA).status, HostKeyStatus::Known);
  EXPECT_EQ(store.Lookup("127.0.0.1", 2222, "ssh-dss", keyB).status, HostKeyStatus::Known);
  const auto changed = store.Lookup("127.0.0.1", 2222, "ssh-dss", keyA);
  EXPECT_EQ(changed.status, HostKeyStatus::Changed);
  EXPECT_EQ(changed.knownFingerprint, HostKeyFingerprint(keyB));
  EXPECT_EQ(store.Lookup("127.0.0.1", 22, "ssh-dss", keyB).status, HostKeyStatus::New);
  EXPECT_EQ(store.Lookup("bbs.example2", 22, "ssh-dss", keyA).status, HostKeyStatus::New);
}

// --- add ---

TEST_F(KnownHostsFile, AddCreatesPrivateFileThatOpenSshReads) {
  const std::string path = dir_ + "/config/QuillmereTelnet/known_hosts";
  const KnownHosts store(path);
  const auto keyA = Base64Decode(kKeyA).value();
  const auto keyB = Base64Decode(kKeyB).value();
  store.Add("BBS.example", 22, "ssh-dss", keyA);
  store.Add("127.0.0.1", 2222, "ssh-dss", keyB);

  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadFile(path),
            "bbs.example ssh-dss " + kKeyA + "\n[127.0.0.1]:2222 ssh-dss " + kKeyB + "\n");
  EXPECT_EQ(store.Lookup("bbs.example", 22, "ssh-dss", keyA).status, HostKeyStatus::Known);
  EXPECT_EQ(store.Lookup("127.0.0.1", 2222, "ssh-dss", keyB).status, HostKeyStatus::Known);
  EXPECT_EQ(store.Lookup("127.0.0.1", 2222, "ssh-dss", keyA).status, HostKeyStatus::Changed);
  // OpenSSH finds the port entry in the file written here.
  EXPECT_NE(CommandOutput("ssh-keygen -F '[127.0.0.1]:2222' -f " + path).find(kKeyB), std::string::npos);
}

TEST_F(KnownHostsFile, AddStartsANewLineAfterAnUnterminatedOne) {
  const std::string path = dir_ + "/known_hosts";
  WriteFile(path, "# kept by hand");
  const auto key = Base64Decode(kKeyA).value();
  KnownHosts(path).Add("bbs.example", 22, "ssh-dss", key);
  EXPECT_EQ(ReadFile(path), "# kept by hand\nbbs.example ssh-dss " + kKeyA + "\n");
}

TEST_F(KnownHostsFile, AddRefusesWhatWouldBreakTheLineOrTheFile) {
  const auto key = Base64Decode(kKeyA).value();
  const std::string path = dir_ + "/known_hosts";
  const KnownHosts store(path);
  for (const char* host : {"", "bbs example", "bbs\nevil.example", "a,b", "#x", "|1|x", "@revoked",
                           "!bbs", "*.example", "bbs\t"}) {
    EXPECT_THROW(store.Add(host, 22, "ssh-dss", key), std::runtime_error) << host;
  }
  EXPECT_THROW(store.Add("bbs.example", 22, "ssh dss", key), std::runtime_error);
  EXPECT_THROW(store.Add("bbs.example", 22, "ssh-dss", {}), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(path));

  // A folder in the way: the error names the file and the reason.
  WriteFile(dir_ + "/blocker", "");
  const std::string blocked = dir_ + "/blocker/known_hosts";
  try {
    KnownHosts(blocked).Add("bbs.example", 22, "ssh-dss", key);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(blocked), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("Not a directory"), std::string::npos) << error.what();
  }
}

// --- default path ---

TEST(KnownHostsPath, FollowsXdgConfigHomeThenHome) {
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string xdg = savedXdg ? savedXdg : "";
  const std::string home = savedHome ? savedHome : "";

  setenv("XDG_CONFIG_HOME", "/srv/cfg", 1);
  EXPECT_EQ(KnownHosts::DefaultPath(), "/srv/cfg/QuillmereTelnet/known_hosts");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(KnownHosts::DefaultPath(), "/home/someone/.config/QuillmereTelnet/known_hosts");
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);  // XDG allows absolute paths only
  EXPECT_EQ(KnownHosts::DefaultPath(), "/home/someone/.config/QuillmereTelnet/known_hosts");

  savedXdg ? setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
  EXPECT_EQ(KnownHosts("/x/y").Path(), "/x/y");
}

}  // namespace
}  // namespace quill
