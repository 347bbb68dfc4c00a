// Fuzzes the SSH client's parsers. The first byte picks the target:
//   0  ReceiveData from the first byte of a connection (plain packets),
//   1  ReceiveData with keys in force and the shell open: the input is a list
//      of payloads that a server under fixed keys frames, then raw bytes,
//   2  the payload getters over one received payload,
//   3  the host key and signature parsers: the third byte picks the algorithm,
//   4  the key agreements with a server value: the third byte picks the method,
//   5  the OpenSSH private key file parser (unencrypted keys are also loaded),
//   6  a packet layer receiving under a modern transform: the third byte picks it.
// The second byte sets the size of each read (3-5: where the input splits).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "handler_probe.h"
#include "ssh/key_agreement.h"
#include "ssh/key_exchange.h"
#include "ssh/key_file.h"
#include "ssh/payload.h"
#include "ssh/public_key.h"
#include "ssh/ssh_handler.h"

namespace {

using quill::TSSHHandler;

quill::SSHDirectionKeys FixedKeys(uint8_t seed) {
  quill::SSHDirectionKeys keys;
  for (size_t i = 0; i < keys.iv.size(); ++i) keys.iv[i] = static_cast<uint8_t>(seed + i);
  for (size_t i = 0; i < keys.cipherKey.size(); ++i) keys.cipherKey[i] = static_cast<uint8_t>(seed * 3 + i * 7);
  for (size_t i = 0; i < keys.macKey.size(); ++i) keys.macKey[i] = static_cast<uint8_t>(seed ^ (i * 13));
  return keys;
}

TSSHHandler MakeHandler() {
  return TSSHHandler("SSH-2.0-QuillmereTelnet", "", "", [](const uint8_t*, size_t) {},
                     quill::SSHHostKeyCheck{quill::KnownHosts("/dev/null"), "fuzz.test", 22});
}

// Feeds the bytes in reads of readSize and answers prompts and host-key
// questions as a session would.
void Feed(TSSHHandler& handler, std::span<const uint8_t> bytes, size_t readSize) {
  for (size_t offset = 0; offset < bytes.size(); offset += readSize) {
    const size_t count = std::min(readSize, bytes.size() - offset);
    int32_t result = handler.ReceiveData(bytes.data() + offset, count);
    if (result == quill::kSSHHostKeyConfirm) result = handler.ContinueHostKey(quill::HostKeyDecision::AcceptOnce);
    if (result == quill::kSSHLoginPrompt) handler.SubmitLogin(reinterpret_cast<const uint8_t*>("guest\r\n"), 7);
    handler.CheckWindow();
    if (result >= 0 && handler.Output().size() != static_cast<size_t>(result)) __builtin_trap();
  }
  const uint8_t typed = 'x';
  handler.SendChannelData(&typed, 1);
}

void FuzzEncrypted(std::span<const uint8_t> input, size_t readSize) {
  TSSHHandler handler = MakeHandler();
  const quill::SSHDirectionKeys toServer = FixedKeys(0x11), toClient = FixedKeys(0x55);
  quill::TSSHHandlerProbe::EnterInteractive(handler, toServer, toClient, 1);
  std::vector<uint8_t> stream;
  quill::TSSHPacketLayer server(
      [&stream](const uint8_t* bytes, size_t count) { stream.insert(stream.end(), bytes, bytes + count); });
  server.InstallKeys(toClient, toServer);
  // [length][payload] ... ; a length of 0 ends the list, the rest goes raw.
  size_t position = 0;
  while (position < input.size()) {
    const size_t length = input[position++];
    if (length == 0) break;
    const size_t taken = std::min(length, input.size() - position);
    if (taken > 0 && server.Outgoing().LoadPacket(input.subspan(position, taken))) server.SendPacket();
    position += taken;
  }
  stream.insert(stream.end(), input.begin() + position, input.end());
  Feed(handler, stream, readSize);
}

void FuzzPayload(std::span<const uint8_t> input) {
  if (input.empty()) return;
  // The first bytes choose the reads, the rest is the payload.
  const size_t ops = std::min<size_t>(input[0], input.size() - 1);
  quill::TSSHPayload payload;
  if (!payload.LoadPacket(input.subspan(1 + ops))) return;
  for (size_t i = 0; i < ops && !payload.ReadFailed(); ++i) {
    switch (input[1 + i] % 4) {
      case 0: payload.GetByte(); break;
      case 1: payload.GetBoolean(); break;
      case 2: payload.GetUInt32(); break;
      case 3: {
        const std::span<const uint8_t> field = payload.GetString();
        if (field.data() && (field.data() < payload.Data().data() ||
                             field.data() + field.size() > payload.Data().data() + payload.Data().size())) {
          __builtin_trap();
        }
        break;
      }
    }
    if (payload.ReadPosition() > payload.DataLength()) __builtin_trap();
  }
}

void FuzzHostKey(std::span<const uint8_t> input, size_t split) {
  if (input.size() < 2) return;
  const std::vector<std::string>& algorithms = quill::SSHAlgorithms::Defaults().hostKey;
  const std::string& algorithm = algorithms[input[0] % algorithms.size()];
  input = input.subspan(1);
  split = std::min(split * 8, input.size());
  const uint8_t hash[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  quill::VerifySignature(algorithm, input.subspan(0, split), input.subspan(split), hash);
}

void FuzzKeyAgreement(std::span<const uint8_t> input) {
  if (input.empty()) return;
  const std::vector<std::string>& methods = quill::SSHAlgorithms::Defaults().kex;
  auto agreement = quill::MakeKeyAgreement(methods[input[0] % methods.size()]);
  if (agreement->Start().empty()) __builtin_trap();
  quill::SecretBytes secret;
  const std::string problem = agreement->Finish(input.subspan(1), secret);
  if (!problem.empty() && !secret.empty()) __builtin_trap();  // a refused value leaves no secret
}

void FuzzKeyFile(std::span<const uint8_t> input) {
  std::string problem;
  const auto file = quill::ParseKeyFile(
      {reinterpret_cast<const char*>(input.data()), input.size()}, problem);
  // Encrypted keys would run bcrypt_pbkdf for as many rounds as the input says.
  if (file && !file->Encrypted()) quill::OpenKeyFile(*file, {}, problem);
}

void FuzzTransform(std::span<const uint8_t> input, size_t readSize) {
  if (input.empty()) return;
  static constexpr const char* kSuites[][2] = {{"chacha20-poly1305@openssh.com", ""},
                                               {"aes128-gcm@openssh.com", ""},
                                               {"aes256-ctr", "hmac-sha2-256-etm@openssh.com"},
                                               {"aes128-ctr", "hmac-sha2-512"}};
  const auto& suite = kSuites[input[0] % std::size(kSuites)];
  quill::SSHTransformKeys keys;
  keys.cipher = suite[0];
  keys.mac = suite[1];
  keys.key = quill::SecretBytes(quill::CipherKeySize(keys.cipher));
  keys.iv = quill::SecretBytes(quill::CipherIvSize(keys.cipher));
  keys.macKey = quill::SecretBytes(quill::MacKeySize(keys.mac));
  quill::TSSHPacketLayer layer(nullptr);
  layer.InstallReceiving(quill::MakePacketTransform(keys, false), false);
  input = input.subspan(1);
  // Held bytes are offered again with the next read behind them, as the handler does.
  size_t start = 0, end = 0;
  while (end < input.size()) {
    end = std::min(input.size(), end + readSize);
    const int64_t result = layer.UnpackPacket(input.data() + start, end - start);
    if (result == 0) return;
    if (result > 0) start += static_cast<size_t>(result);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::span<const uint8_t> rest(data + 2, size - 2);
  const size_t readSize = data[1] == 0 ? rest.size() + 1 : data[1];
  switch (data[0] % 7) {
    case 0: {
      TSSHHandler handler = MakeHandler();
      Feed(handler, rest, readSize);
      break;
    }
    case 1: FuzzEncrypted(rest, readSize); break;
    case 2: FuzzPayload(rest); break;
    case 3: FuzzHostKey(rest, data[1]); break;
    case 4: FuzzKeyAgreement(rest); break;
    case 5: FuzzKeyFile(rest); break;
    case 6: FuzzTransform(rest, readSize); break;
  }
  return 0;
}
