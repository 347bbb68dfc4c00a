#include "ssh/ssh_handler.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "ssh/messages.h"
#include "ssh/wire_format.h"
#include "text/visible_text.h"

namespace quill {
namespace {

constexpr uint32_t kDisconnectHostKeyNotVerifiable = 9;
constexpr uint32_t kDisconnectByApplication = 11;
// Channel data in one CHANNEL_DATA: the outgoing payload less the channel
// number and the string length.
constexpr size_t kMaxChannelChunk = TSSHPacketLayer::kMaxOutgoingData - 8;
// Bytes kept while the host-key question is open; a server waits for the
// client's NEWKEYS and sends little meanwhile.
constexpr size_t kMaxHeldWhilePaused = 4 * TSSHPacketLayer::kMaxPacketLength;
constexpr size_t kOutputReserve = 131072;

}  // namespace

TSSHHandler::TSSHHandler(std::string_view identification, std::string_view userName,
                         std::string_view password, SSHByteSink sink,
                         SSHHostKeyCheck hostKeyCheck, SSHAuthOptions authOptions)
    : layer_(std::move(sink)),
      kex_(identification),
      hostKeyCheck_(std::move(hostKeyCheck)),
      clientIdent_(identification),
      userName_(userName),
      password_(password),
      publicKeys_(std::move(authOptions)),
      output_(kOutputReserve + 1, 0) {
  input_.reserve(TSSHPacketLayer::kMaxPacketLength + 65536);
  // A host known by one key type is asked for that type first, so that it is
  // not taken for a new host because the server prefers another.
  kex_.PreferHostKeyTypes(hostKeyCheck_.store.KeyTypes(hostKeyCheck_.host, hostKeyCheck_.port));
}

TSSHHandler::~TSSHHandler() {
  ErasePassword();
  WipeBytes(pendingChannelData_.data(), pendingChannelData_.size());
}

void TSSHHandler::ErasePassword() { EraseText(password_); }

void TSSHHandler::EraseText(std::string& text) {
  WipeBytes(text.data(), text.size());
  text.clear();
}

int32_t TSSHHandler::ReceiveData(const uint8_t* bytes, size_t count) {
  outputCount_ = 0;
  output_[0] = 0;
  if (finalResult_ != 0) return finalResult_;
  receivedTotal_ += static_cast<uint32_t>(count);
  if (count > 0) input_.insert(input_.end(), bytes, bytes + count);
  if (kexState_ == KexState::AwaitingDecision) {
    if (input_.size() > kMaxHeldWhilePaused) {
      return End(kSSHDisconnected, "Too much data while the host key awaits confirmation");
    }
    return 0;
  }
  return Process();
}

int32_t TSSHHandler::Process() {
  promptRaised_ = false;
  int32_t result = 0;
  try {
    if (!identDone_) result = ReadIdentification();
    if (identDone_ && finalResult_ == 0) result = RunPacketLoop();
  } catch (const std::exception& error) {
    // Big-integer errors from a hostile key exchange end the connection
    // instead of leaving through the session's read handler.
    result = End(kSSHDisconnected, std::string("Key exchange failed: ") + error.what());
  }
  if (finalResult_ != 0) {
    input_.clear();
    return finalResult_;
  }
  return result;
}

int32_t TSSHHandler::ReadIdentification() {
  // Lines before the identification are allowed (RFC 4253 section 4.2) and
  // skipped; a line still incomplete waits for the next read.
  size_t lineStart = 0;
  while (true) {
    const auto begin = input_.begin() + static_cast<std::ptrdiff_t>(lineStart);
    const auto newline = std::find(begin, input_.end(), '\n');
    if (newline == input_.end()) {
      input_.erase(input_.begin(), begin);
      if (input_.size() > kMaxTranscriptField) {
        return End(kSSHDisconnected, "Server identification line too long");
      }
      return 0;
    }
    const auto lineEnd = std::find(begin, newline, '\r');
    const std::string line(begin, lineEnd);
    lineStart = static_cast<size_t>(newline - input_.begin()) + 1;
    if (line.rfind("SSH-", 0) != 0) continue;

    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(lineStart));
    if (line.find("SSH-1") != std::string::npos) {
      return End(kSSHUnsupported, "unsupported protocol:" + VisibleText(line));
    }
    if (!kex_.SetServerIdentification({reinterpret_cast<const uint8_t*>(line.data()), line.size()})) {
      return End(kSSHDisconnected, "Server identification line too long");
    }
    // The client speaks only after the server has identified itself.
    const std::string ours = clientIdent_ + "\r\n";
    layer_.SendRaw(reinterpret_cast<const uint8_t*>(ours.data()), ours.size());
    identDone_ = true;
    return 0;
  }
}

int32_t TSSHHandler::RunPacketLoop() {
  size_t position = 0;
  bool paused = false;
  while (position < input_.size() && !paused) {
    const int64_t consumed = layer_.UnpackPacket(input_.data() + position, input_.size() - position);
    if (consumed < 0) break;  // the rest is an incomplete packet: held
    if (consumed == 0) {
      // After the end, what follows may be under keys never installed (the
      // server's EXT_INFO after its NEWKEYS): the first reason stands.
      if (finalResult_ == 0) End(kSSHDisconnected, layer_.Error());
      break;
    }
    position += static_cast<size_t>(consumed);
    paused = Dispatch() == kSSHHostKeyConfirm;
  }
  input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(position));
  if (finalResult_ != 0) return finalResult_;
  if (paused) return kSSHHostKeyConfirm;
  if (promptRaised_) return kSSHLoginPrompt;
  return static_cast<int32_t>(outputCount_);
}

int32_t TSSHHandler::Dispatch() {
  const uint8_t type = layer_.Incoming().MessageType();
  // Once the connection is over, the rest of the read is only searched for
  // data to show and for the server's reason.
  if (finalResult_ != 0 && type != kMsgChannelData && type != kMsgDisconnect) return 0;
  if (!StrictOrderKept(type)) {
    return End(kSSHDisconnected, "Unexpected " + std::string(SSHMessageName(type)) +
                                     " message during the initial key exchange (strict key exchange)");
  }
  switch (type) {
    case kMsgDisconnect: return OnDisconnect();
    case kMsgServiceAccept: return OnServiceAccept();
    case kMsgKexInit: return OnKexInit();
    case kMsgNewKeys: return OnNewKeys();
    case kMsgKexDHReply: return OnKexDHReply();
    case kMsgExtInfo: return OnExtInfo();
    case kMsgUserAuthFailure: return OnUserAuthFailure();
    case kMsgUserAuthSuccess: return OnUserAuthSuccess();
    case kMsgUserAuthInfoRequest: return OnUserAuthReply60();
    case kMsgGlobalRequest: return OnGlobalRequest();
    case kMsgChannelOpenConfirmation: return OnChannelOpenConfirmation();
    case kMsgChannelOpenFailure: return OnChannelOpenFailure();
    case kMsgChannelData: return OnChannelData();
    case kMsgChannelWindowAdjust: return OnWindowAdjust();
    case kMsgChannelClose: return OnChannelClose();
    case kMsgChannelRequest: return OnChannelRequest();
    default: return 0;  // IGNORE, DEBUG, BANNER, EXTENDED_DATA, EOF, ...
  }
}

int32_t TSSHHandler::End(int32_t code, std::string text) {
  message_ = std::move(text);
  finalResult_ = code;
  WipeBytes(pendingChannelData_.data(), pendingChannelData_.size());  // may hold a typed password
  pendingChannelData_.clear();
  return code;
}

int32_t TSSHHandler::Malformed() {
  return End(kSSHDisconnected,
             "Malformed " + std::string(SSHMessageName(layer_.Incoming().MessageType())) + " message");
}

int32_t TSSHHandler::Unexpected() {
  return End(kSSHDisconnected,
             "Unexpected " + std::string(SSHMessageName(layer_.Incoming().MessageType())) + " message");
}

int32_t TSSHHandler::Prompt(std::string_view text, bool echoes) {
  message_ = text;
  promptEchoes_ = echoes;
  promptLines_ = 1;
  promptRaised_ = true;
  return kSSHLoginPrompt;
}

// ---- key exchange ----

bool TSSHHandler::StrictOrderKept(uint8_t type) {
  // Strict key exchange (the Terrapin fix): until the first NEWKEYS only the
  // exchange's own messages may come, and KEXINIT must come first. Which
  // mode holds is known from the server's KEXINIT, so what came before it is
  // remembered and judged then.
  if (newKeysReceived_) return true;
  if (type != kMsgKexInit) otherBeforeKexInit_ = otherBeforeKexInit_ || kexState_ == KexState::Idle;
  if (kexState_ == KexState::Idle) return true;  // the KEXINIT itself judges what came before
  if (!kex_.Strict()) return true;
  return type == kMsgKexDHReply || type == kMsgNewKeys || type == kMsgDisconnect;
}

int32_t TSSHHandler::OnKexInit() {
  if (kexState_ != KexState::Idle) return Unexpected();
  std::string problem = kex_.AcceptServerKexInit(layer_.Incoming());
  if (!problem.empty()) return End(kSSHDisconnected, std::move(problem));
  if (kex_.Initial() && kex_.Strict() && otherBeforeKexInit_) {
    return End(kSSHDisconnected, "KEXINIT was not the first message (strict key exchange)");
  }
  kex_.WriteClientKexInit(layer_.Outgoing(), layer_.Random());
  layer_.SendPacket();
  if (!kex_.WriteKexDHInit(layer_.Outgoing())) {
    return End(kSSHDisconnected, "Key exchange failed: " + kex_.Negotiated().kex + " key not made");
  }
  layer_.SendPacket();
  kexState_ = KexState::AwaitingReply;
  return 0;
}

int32_t TSSHHandler::OnKexDHReply() {
  if (kexState_ != KexState::AwaitingReply) return Unexpected();
  switch (kex_.AcceptKexDHReply(layer_.Incoming())) {
    case TSSHKeyExchange::ReplyOutcome::Malformed: return Malformed();
    case TSSHKeyExchange::ReplyOutcome::BadDHValue:
      return End(kSSHDisconnected, kex_.Problem());
    case TSSHKeyExchange::ReplyOutcome::BadHostKey:
      return End(kSSHHostKeyFailed, "Host key verification failed: " + kex_.Problem());
    case TSSHKeyExchange::ReplyOutcome::Accepted: break;
  }
  const std::span<const uint8_t> hostKey = kex_.HostKey();
  if (!acceptedHostKey_.empty()) {
    // A re-key: the server must still be the one the user accepted.
    if (!std::equal(hostKey.begin(), hostKey.end(), acceptedHostKey_.begin(), acceptedHostKey_.end())) {
      return End(kSSHHostKeyFailed, "Host key changed during re-key");
    }
    kexState_ = KexState::AwaitingNewKeys;
    return 0;
  }
  const std::string keyType = kex_.HostKeyType();
  const KnownHosts::Result known =
      hostKeyCheck_.store.Lookup(hostKeyCheck_.host, hostKeyCheck_.port, keyType, hostKey);
  if (known.status == HostKeyStatus::Known) {
    acceptedHostKey_.assign(hostKey.begin(), hostKey.end());
    kexState_ = KexState::AwaitingNewKeys;
    return 0;
  }
  if (known.status == HostKeyStatus::Revoked) {
    // Not a question for the user: the key is known to be compromised.
    SendDisconnect(kDisconnectHostKeyNotVerifiable, "Host key not accepted");
    return End(kSSHHostKeyFailed, "Host key " + HostKeyFingerprint(hostKey) + " of " + hostKeyCheck_.host +
                                      ":" + std::to_string(hostKeyCheck_.port) + " is revoked in " +
                                      hostKeyCheck_.store.Path());
  }
  question_ = SSHHostKeyQuestion{known.status,         hostKeyCheck_.host,
                                 hostKeyCheck_.port,   keyType,
                                 HostKeyFingerprint(hostKey), known.knownFingerprint,
                                 known.knownTypes};
  kexState_ = KexState::AwaitingDecision;
  return kSSHHostKeyConfirm;
}

int32_t TSSHHandler::ContinueHostKey(HostKeyDecision decision) {
  outputCount_ = 0;
  output_[0] = 0;
  if (finalResult_ != 0) return finalResult_;
  if (kexState_ != KexState::AwaitingDecision) return 0;
  const std::span<const uint8_t> hostKey = kex_.HostKey();
  if (decision == HostKeyDecision::Abort) {
    SendDisconnect(kDisconnectHostKeyNotVerifiable, "Host key not accepted");
    return End(kSSHHostKeyFailed, "Host key not accepted");
  }
  if (decision == HostKeyDecision::AcceptAndSave) {
    try {
      hostKeyCheck_.store.Add(hostKeyCheck_.host, hostKeyCheck_.port, kex_.HostKeyType(), hostKey);
      saveError_.clear();
    } catch (const std::exception& error) {
      saveError_ = error.what();
    }
  }
  acceptedHostKey_.assign(hostKey.begin(), hostKey.end());
  kexState_ = KexState::AwaitingNewKeys;
  return Process();
}

int32_t TSSHHandler::OnNewKeys() {
  if (kexState_ != KexState::AwaitingNewKeys) return Unexpected();
  SSHTransformKeys clientToServer, serverToClient;
  kex_.DeriveKeys(clientToServer, serverToClient);
  // The server's NEWKEYS came under the old keys; ours goes out under them.
  layer_.InstallReceiving(MakePacketTransform(serverToClient, false), kex_.Strict());
  layer_.Outgoing().StartMessage(kMsgNewKeys);
  layer_.SendPacket();
  layer_.InstallSending(MakePacketTransform(clientToServer, true), kex_.Strict());
  newKeysReceived_ = true;
  kexState_ = KexState::Idle;
  if (!serviceRequested_) {
    layer_.Outgoing().StartMessage(kMsgServiceRequest);
    layer_.Outgoing().PutString("ssh-userauth");
    layer_.SendPacket();
    serviceRequested_ = true;
  }
  SendQueuedChannelData();
  return 0;
}

int32_t TSSHHandler::OnUserAuthSuccess() {
  if (!serviceRequested_) return Unexpected();
  authMethod_.clear();
  pendingAuth_.clear();
  TSSHPayload& out = layer_.Outgoing();
  out.StartMessage(kMsgChannelOpen);
  out.PutString("session");
  out.PutUInt32(kSessionChannel);
  out.PutUInt32(kWindowSize);
  out.PutUInt32(kMaxPacketSize);
  layer_.SendPacket();
  channelRequested_ = true;
  return 0;
}

// ---- channel ----

int32_t TSSHHandler::OnChannelOpenConfirmation() {
  if (!channelRequested_ || channelOpen_) return Unexpected();
  TSSHPayload& in = layer_.Incoming();
  in.GetUInt32();  // recipient: our channel
  const uint32_t serverChannel = in.GetUInt32();
  const uint32_t window = in.GetUInt32();
  const uint32_t maxPacket = in.GetUInt32();
  if (in.ReadFailed()) return Malformed();
  serverChannel_ = serverChannel;
  serverWindow_ = window;
  serverMaxPacket_ = maxPacket;
  channelOpen_ = true;

  TSSHPayload& out = layer_.Outgoing();
  out.StartMessage(kMsgChannelRequest);
  out.PutUInt32(serverChannel_);
  out.PutString("pty-req");
  out.PutBoolean(false);
  out.PutString("vt100");
  out.PutUInt32(kPtyColumns);
  out.PutUInt32(kPtyRows);
  out.PutUInt32(0);  // width in pixels
  out.PutUInt32(0);  // height in pixels
  out.PutString("");  // no terminal modes
  layer_.SendPacket();
  out.StartMessage(kMsgChannelRequest);
  out.PutUInt32(serverChannel_);
  out.PutString("shell");
  out.PutBoolean(false);
  layer_.SendPacket();
  return 0;
}

int32_t TSSHHandler::OnChannelOpenFailure() {
  if (!channelRequested_ || channelOpen_) return 0;
  TSSHPayload& in = layer_.Incoming();
  in.GetUInt32();  // recipient
  in.GetUInt32();  // reason code
  const std::string_view description = AsText(in.GetString());
  if (in.ReadFailed()) return Malformed();
  return End(kSSHDisconnected, "Channel open failed: " + VisibleText(description));
}

void TSSHHandler::AppendOutput(std::span<const uint8_t> data) {
  if (outputCount_ + data.size() + 1 > output_.size()) output_.resize(outputCount_ + data.size() + 1);
  std::memcpy(output_.data() + outputCount_, data.data(), data.size());
  outputCount_ += data.size();
  output_[outputCount_] = 0;
}

int32_t TSSHHandler::OnChannelData() {
  // Text only counts once the shell's channel exists, that is from a host
  // that was accepted and authenticated itself.
  if (!channelOpen_) return 0;
  TSSHPayload& in = layer_.Incoming();
  in.GetUInt32();  // recipient channel
  const std::span<const uint8_t> data = in.GetString();
  if (in.ReadFailed()) return Malformed();
  AppendOutput(data);
  return 0;
}

int32_t TSSHHandler::OnWindowAdjust() {
  TSSHPayload& in = layer_.Incoming();
  const uint32_t recipient = in.GetUInt32();
  const uint32_t bytesToAdd = in.GetUInt32();
  if (in.ReadFailed()) return Malformed();
  if (!channelOpen_ || recipient != kSessionChannel) return 0;
  // The window never exceeds 2^32 - 1 (RFC 4254 section 5.2); a server that
  // overshoots gets no more than that.
  serverWindow_ = static_cast<uint32_t>(
      std::min<uint64_t>(uint64_t{serverWindow_} + bytesToAdd, UINT32_MAX));
  if (kexState_ == KexState::Idle) SendQueuedChannelData();
  return 0;
}

void TSSHHandler::SendDisconnect(uint32_t reason, std::string_view description) {
  TSSHPayload& out = layer_.Outgoing();
  out.StartMessage(kMsgDisconnect);
  out.PutUInt32(reason);
  out.PutString(description);
  out.PutString("en");
  layer_.SendPacket();
}

int32_t TSSHHandler::OnChannelClose() {
  SendDisconnect(kDisconnectByApplication, "Finished");
  return End(kSSHDisconnected, message_);
}

int32_t TSSHHandler::OnExtInfo() {
  // RFC 8308: only server-sig-algs matters here, for the RSA user key's algorithm.
  TSSHPayload& in = layer_.Incoming();
  const uint32_t count = in.GetUInt32();
  for (uint32_t i = 0; i < count && !in.ReadFailed(); ++i) {
    const std::string_view name = AsText(in.GetString());
    const std::string_view value = AsText(in.GetString());
    if (!in.ReadFailed() && name == "server-sig-algs") serverSigAlgs_ = value;
  }
  if (in.ReadFailed()) return Malformed();
  return 0;
}

int32_t TSSHHandler::OnDisconnect() {
  TSSHPayload& in = layer_.Incoming();
  in.GetUInt32();  // reason code
  const std::string_view description = AsText(in.GetString());
  if (in.ReadFailed()) return Malformed();
  return End(kSSHDisconnected, "Disconnected from server for: " + VisibleText(description));
}

int32_t TSSHHandler::OnGlobalRequest() {
  TSSHPayload& in = layer_.Incoming();
  in.GetString();  // request name
  const bool wantReply = in.GetBoolean();
  if (in.ReadFailed()) return Malformed();
  if (wantReply) {
    // No global request is supported; a refusal keeps keep-alives working.
    layer_.Outgoing().StartMessage(kMsgRequestFailure);
    layer_.SendPacket();
  }
  return 0;
}

int32_t TSSHHandler::OnChannelRequest() {
  TSSHPayload& in = layer_.Incoming();
  in.GetUInt32();  // recipient channel
  in.GetString();  // request type
  const bool wantReply = in.GetBoolean();
  if (in.ReadFailed()) return Malformed();
  if (wantReply) {
    layer_.Outgoing().StartMessage(kMsgChannelFailure);
    layer_.Outgoing().PutUInt32(serverChannel_);
    layer_.SendPacket();
  }
  return 0;
}

// ---- sending ----

size_t TSSHHandler::SendWithinWindow(const uint8_t* bytes, size_t count) {
  const size_t chunk = std::min<size_t>(serverMaxPacket_, kMaxChannelChunk);
  TSSHPayload& out = layer_.Outgoing();
  size_t sent = 0;
  while (sent < count && serverWindow_ > 0 && chunk > 0) {
    const size_t length = std::min({chunk, count - sent, size_t{serverWindow_}});
    out.StartMessage(kMsgChannelData);
    out.PutUInt32(serverChannel_);
    out.PutBuffer({bytes + sent, length});
    layer_.SendPacket();
    serverWindow_ -= static_cast<uint32_t>(length);
    sent += length;
  }
  return sent;
}

void TSSHHandler::SendQueuedChannelData() {
  const size_t sent = SendWithinWindow(pendingChannelData_.data(), pendingChannelData_.size());
  WipeBytes(pendingChannelData_.data(), sent);
  pendingChannelData_.erase(pendingChannelData_.begin(),
                            pendingChannelData_.begin() + static_cast<std::ptrdiff_t>(sent));
}

size_t TSSHHandler::SendChannelData(const uint8_t* bytes, size_t count) {
  if (finalResult_ != 0 || !channelOpen_ || count == 0) return 0;
  // Between the client's KEXINIT and its NEWKEYS only key-exchange messages
  // may be sent (RFC 4253 section 7.1); queued bytes go first.
  size_t sent = 0;
  if (kexState_ == KexState::Idle && pendingChannelData_.empty()) sent = SendWithinWindow(bytes, count);
  const size_t room = kMaxQueuedChannelData - std::min(kMaxQueuedChannelData, pendingChannelData_.size());
  const size_t queued = std::min(count - sent, room);
  pendingChannelData_.insert(pendingChannelData_.end(), bytes + sent, bytes + sent + queued);
  return count - sent - queued;
}

void TSSHHandler::CheckWindow() {
  if (finalResult_ != 0 || !channelOpen_ || kexState_ != KexState::Idle ||
      receivedTotal_ < kWindowSize) {
    return;
  }
  TSSHPayload& out = layer_.Outgoing();
  out.StartMessage(kMsgChannelWindowAdjust);
  out.PutUInt32(serverChannel_);
  out.PutUInt32(receivedTotal_);
  layer_.SendPacket();
  receivedTotal_ = 0;
}

}  // namespace quill
