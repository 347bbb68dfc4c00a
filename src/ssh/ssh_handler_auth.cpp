// TSSHHandler's user authentication (RFC 4252, RFC 4256): the methods in the
// order the server allows them: public keys (the agent's, then key files),
// keyboard-interactive, password. Prompts go to the terminal. A BBS's shared account
// (bbs, bbsu) gets in by "none", asked first, or an empty password, never a prompt.
#include <algorithm>

#include "ssh/messages.h"
#include "ssh/public_key.h"
#include "ssh/shared_account.h"
#include "ssh/ssh_handler.h"
#include "ssh/wire_format.h"
#include "text/visible_text.h"

namespace quill {
namespace {

constexpr int kMaxPassphraseAttempts = 3;
constexpr int kMaxInteractiveRounds = 3;

// Server text shown at a prompt: one line, control characters made visible.
std::string PromptText(std::string_view text) {
  std::string line;
  for (char c : text) {
    if (c != '\n' && c != '\r') {
      line += c;
    } else if (!line.empty() && line.back() != ' ') {
      line += ' ';
    }
  }
  return VisibleText(line);
}

}  // namespace

void TSSHHandler::StartRequest(std::string_view method) {
  TSSHPayload& out = layer_.Outgoing();
  out.StartMessage(kMsgUserAuthRequest);
  out.PutString(userName_);
  out.PutString("ssh-connection");
  out.PutString(method);
}

void TSSHHandler::SendPasswordRequest() {
  StartRequest("password");
  layer_.Outgoing().PutBoolean(false);
  layer_.Outgoing().PutString(password_);
  layer_.SendPacket();
  layer_.WipeOutgoing();
  ErasePassword();
  pendingAuth_ = "password";
}

int32_t TSSHHandler::OnServiceAccept() {
  // Authentication starts only under the keys of an accepted host.
  if (!serviceRequested_) return Unexpected();
  if (userName_.empty()) {
    authMethod_ = "none";
    return Prompt("username:\r\n", true);
  }
  return StartAuthentication();
}

int32_t TSSHHandler::StartAuthentication() {
  // With only a password there is nothing to ask the server first.
  if (!password_.empty() && !publicKeys_.Configured()) {
    SendPasswordRequest();
    return 0;
  }
  StartRequest("none");
  layer_.SendPacket();
  pendingAuth_ = "none";
  return 0;
}

int32_t TSSHHandler::OnUserAuthFailure() {
  if (!serviceRequested_) return Unexpected();
  const std::string_view methods = AsText(layer_.Incoming().GetString());
  if (layer_.Incoming().ReadFailed()) return Malformed();
  authMethods_ = methods;
  return NextMethod();
}

int32_t TSSHHandler::NextMethod() {
  const std::string_view methods = authMethods_;
  if (NameListContains(methods, "publickey") && OfferNextKey()) return 0;
  if (password_.empty() && !emptyPasswordTried_ && IsSharedBbsAccount(userName_) &&
      NameListContains(methods, "password")) {
    emptyPasswordTried_ = true;
    SendPasswordRequest();
    return 0;
  }
  // A password given beforehand goes to the password method; typed answers
  // go to keyboard-interactive, which servers use for one-time codes too.
  const bool passwordReady = !password_.empty() && NameListContains(methods, "password");
  if (!passwordReady && NameListContains(methods, "keyboard-interactive") &&
      interactiveRounds_ < kMaxInteractiveRounds) {
    ++interactiveRounds_;
    StartRequest("keyboard-interactive");
    layer_.Outgoing().PutString("");  // language
    layer_.Outgoing().PutString("");  // submethods
    layer_.SendPacket();
    pendingAuth_ = "keyboard-interactive";
    return 0;
  }
  if (NameListContains(methods, "password")) {
    if (passwordReady) {
      SendPasswordRequest();
      return 0;
    }
    authMethod_ = "password";
    return Prompt("password:\r\n", false);
  }
  pendingAuth_.clear();
  return End(kSSHUnsupported, "no supported authentication method; server offers: " + VisibleText(methods));
}

bool TSSHHandler::OfferNextKey() {
  currentKey_ = publicKeys_.Next();
  if (currentKey_ == nullptr) return false;
  // Asked first whether the server takes the key, so that a locked key's
  // passphrase is asked only for a key it takes (RFC 4252 section 7).
  currentAlgorithm_ = SSHPublicKeyAuth::AlgorithmFor(KeyBlobType(currentKey_->blob), serverSigAlgs_);
  passphraseAttempts_ = 0;
  StartRequest("publickey");
  layer_.Outgoing().PutBoolean(false);
  layer_.Outgoing().PutString(currentAlgorithm_);
  layer_.Outgoing().PutBuffer(currentKey_->blob);
  layer_.SendPacket();
  pendingAuth_ = "publickey-query";
  return true;
}

int32_t TSSHHandler::SignAndSendKey() {
  TSSHPayload signedData;
  signedData.StartMessage(0);
  signedData.PutBuffer(kex_.SessionId());
  signedData.PutByte(kMsgUserAuthRequest);
  signedData.PutString(userName_);
  signedData.PutString("ssh-connection");
  signedData.PutString("publickey");
  signedData.PutBoolean(true);
  signedData.PutString(currentAlgorithm_);
  signedData.PutBuffer(currentKey_->blob);
  std::vector<uint8_t> signature;
  std::string problem;
  switch (publicKeys_.Sign(*currentKey_, currentAlgorithm_, signedData.Data(), signature, problem)) {
    case SSHPublicKeyAuth::SignOutcome::NeedPassphrase:
      authMethod_ = "passphrase";
      return Prompt("passphrase for " + PromptText(currentKey_->path) + ":\r\n", false);
    case SSHPublicKeyAuth::SignOutcome::Failed:
      if (problem == "wrong passphrase" && ++passphraseAttempts_ < kMaxPassphraseAttempts) {
        publicKeys_.SetPassphrase("");
        authMethod_ = "passphrase";
        return Prompt("wrong passphrase; passphrase for " + PromptText(currentKey_->path) + ":\r\n", false);
      }
      return NextMethod();  // this key cannot sign: the next one
    case SSHPublicKeyAuth::SignOutcome::Signed: break;
  }
  StartRequest("publickey");
  layer_.Outgoing().PutBoolean(true);
  layer_.Outgoing().PutString(currentAlgorithm_);
  layer_.Outgoing().PutBuffer(currentKey_->blob);
  layer_.Outgoing().PutBuffer(signature);
  layer_.SendPacket();
  pendingAuth_ = "publickey";
  return 0;
}

int32_t TSSHHandler::OnUserAuthReply60() {
  if (!serviceRequested_) return Unexpected();
  if (pendingAuth_ == "publickey-query") {
    TSSHPayload& in = layer_.Incoming();
    const std::string_view algorithm = AsText(in.GetString());
    const std::span<const uint8_t> blob = in.GetString();
    if (in.ReadFailed()) return Malformed();
    if (algorithm != currentAlgorithm_ || !std::equal(blob.begin(), blob.end(), currentKey_->blob.begin(),
                                                       currentKey_->blob.end())) {
      return Unexpected();
    }
    return SignAndSendKey();
  }
  if (pendingAuth_ == "keyboard-interactive") return OnInfoRequest();
  // PASSWD_CHANGEREQ, or an answer to nothing.
  if (pendingAuth_ == "password") {
    return End(kSSHUnsupported, "The server asks for a new password; change it with another client first");
  }
  return Unexpected();
}

int32_t TSSHHandler::OnInfoRequest() {
  TSSHPayload& in = layer_.Incoming();
  const std::string name = PromptText(AsText(in.GetString()));
  const std::string instruction = PromptText(AsText(in.GetString()));
  in.GetString();  // language tag
  const uint32_t count = in.GetUInt32();
  if (in.ReadFailed() || count > 64) return Malformed();
  kbdQuestions_.clear();
  for (std::string& answer : kbdAnswers_) EraseText(answer);
  kbdAnswers_.clear();
  for (uint32_t i = 0; i < count; ++i) {
    std::string prompt = PromptText(AsText(in.GetString()));
    const bool echo = in.GetBoolean();
    if (in.ReadFailed()) return Malformed();
    // The name and instruction lead the first question.
    if (i == 0) {
      for (const std::string& lead : {instruction, name}) {
        if (!lead.empty()) prompt = lead + " " + prompt;
      }
    }
    kbdQuestions_.emplace_back(std::move(prompt), echo);
  }
  return AnswerNextQuestion();
}

int32_t TSSHHandler::AnswerNextQuestion() {
  if (kbdAnswers_.size() == kbdQuestions_.size()) {
    SendInfoResponse();
    return 0;
  }
  const auto& [prompt, echo] = kbdQuestions_[kbdAnswers_.size()];
  authMethod_ = "keyboard-interactive";
  return Prompt(prompt + "\r\n", echo);
}

void TSSHHandler::SendInfoResponse() {
  TSSHPayload& out = layer_.Outgoing();
  out.StartMessage(kMsgUserAuthInfoResponse);
  out.PutUInt32(static_cast<uint32_t>(kbdAnswers_.size()));
  for (const std::string& answer : kbdAnswers_) out.PutString(answer);
  layer_.SendPacket();
  layer_.WipeOutgoing();
  for (std::string& answer : kbdAnswers_) EraseText(answer);
  kbdAnswers_.clear();
}

int32_t TSSHHandler::SubmitLogin(const uint8_t* text, size_t count) {
  outputCount_ = 0;
  output_[0] = 0;
  if (finalResult_ != 0) return finalResult_;
  if (authMethod_.empty()) return 0;
  std::string line;
  for (size_t i = 0; i < count; ++i) {
    if (text[i] != '\r' && text[i] != '\n') line.push_back(static_cast<char>(text[i]));
  }
  message_.clear();  // the prompt is answered; it is not shown again at the end
  promptEchoes_ = true;
  const std::string method = std::move(authMethod_);
  authMethod_.clear();
  int32_t result = 0;
  if (method == "password") {
    password_.swap(line);
    SendPasswordRequest();
  } else if (method == "passphrase") {
    publicKeys_.SetPassphrase(line);
    result = SignAndSendKey();
  } else if (method == "keyboard-interactive") {
    kbdAnswers_.push_back(line);
    result = AnswerNextQuestion();
  } else {
    userName_.swap(line);
    StartRequest("none");
    layer_.SendPacket();
    pendingAuth_ = "none";
  }
  EraseText(line);
  return result;
}

}  // namespace quill
