#pragma once
// TSSHHandler: the client side of one SSH-2 connection for a session: version
// exchange, key exchange with host-key pinning, user authentication (public
// keys of the agent or key files, keyboard-interactive, password), one
// "session" channel with a vt100 80x24 pty and a shell, and that channel's
// data both ways. It never touches a socket: the session hands it every block
// of bytes it reads, and it sends through the byte sink given at construction.
// It never raises after construction; outcomes are result codes and texts.
//
// How a session drives it, per socket read:
//
//   int32_t n = handler.ReceiveData(bytes, count);
//   show handler.Output()              // channel data of this call, also
//                                      // when n < 0 (it came before the end)
//   n >= 0                 nothing else to do
//   kSSHLoginPrompt        show Message() (PromptLines() lines), collect a line
//                          from the user (shown only if PromptEchoes()), hand
//                          it to SubmitLogin and treat its result like this one
//   kSSHHostKeyConfirm     ask the user about PendingHostKey() (see below)
//   kSSHUnsupported, kSSHHostKeyFailed, kSSHDisconnected
//                          show Message(), close the socket
//   handler.CheckWindow();             // after every read event
//
// Host-key pinning. After the server's signature is verified, and before the
// client sends NEWKEYS, the key is looked up in the KnownHosts store under the
// host name and port the session connected to. A known key goes on silently;
// a key the store lists as revoked ends the connection (kSSHHostKeyFailed, the
// message names the key). A new key, one that differs from the stored key, or
// one of a type the store does not hold for a host it knows by other types,
// pauses the handler: that call returns kSSHHostKeyConfirm and
// PendingHostKey() describes the key (for a changed key with both
// fingerprints, for another type with the types on file). Nothing further is sent, and so no password either, until the
// caller answers with ContinueHostKey:
//   AcceptOnce      trust the key for this connection only;
//   AcceptAndSave   trust it and add it to the store (a failure to write is
//                   reported by HostKeySaveError(); the connection goes on);
//   Abort           send DISCONNECT and end with kSSHHostKeyFailed.
// ContinueHostKey returns what ReceiveData would have returned for the bytes
// that arrived while paused (they are kept, not lost), so treat its result
// exactly like one of ReceiveData. While paused, ReceiveData keeps the bytes
// and returns 0. A changed key, or a key of another type, is always a question,
// never accepted silently; the caller should word that question as a warning.
//
// A re-key the server starts later runs without a question: the server must
// present the same host key as in the first exchange, or the connection ends
// with kSSHHostKeyFailed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ssh/key_exchange.h"
#include "ssh/known_hosts.h"
#include "ssh/packet_layer.h"
#include "ssh/public_key_auth.h"

namespace quill {

// Results of ReceiveData and ContinueHostKey other than a count of channel
// data bytes (n >= 0).
// The server speaks protocol 1 ("unsupported protocol:" and its line), or it
// offers no authentication method the client can use.
inline constexpr int32_t kSSHUnsupported = -1;
// A login prompt is in Message(): "username:\r\n", "password:\r\n", a key
// file's passphrase or a keyboard-interactive question.
inline constexpr int32_t kSSHLoginPrompt = -2;
// The host key's signature failed, the key is revoked, the key changed during a
// re-key, or the caller refused the key.
inline constexpr int32_t kSSHHostKeyFailed = -3;
// The connection is over: the server sent DISCONNECT ("Disconnected from
// server for: " and its reason), the channel was closed, or a packet failed
// the framing, MAC or protocol checks (Message() says which).
inline constexpr int32_t kSSHDisconnected = -4;
// Paused on a host key that the store does not know: see PendingHostKey().
inline constexpr int32_t kSSHHostKeyConfirm = -5;

enum class HostKeyDecision { AcceptOnce, AcceptAndSave, Abort };

// Where the server's host key is looked up: the store and the name and port
// the session connected to (the key is filed under them).
struct SSHHostKeyCheck {
  KnownHosts store;
  std::string host;
  uint16_t port = 22;
};

// The key the handler is paused on.
struct SSHHostKeyQuestion {
  HostKeyStatus status = HostKeyStatus::New;  // New, Changed or OtherTypeKnown
  std::string host;
  uint16_t port = 22;
  std::string keyType;           // "ssh-ed25519", "ssh-rsa", ...
  std::string fingerprint;       // the server's key, "SHA256:..."
  std::string knownFingerprint;  // Changed: the key on file
  std::vector<std::string> knownTypes;  // OtherTypeKnown: the key types on file
};

class TSSHHandler {
 public:
  static constexpr uint32_t kWindowSize = 1048576;       // announced, and re-opened per
  static constexpr uint32_t kMaxPacketSize = 16384;      // announced maximum packet
  static constexpr uint32_t kSessionChannel = 0;         // the client's channel number
  static constexpr uint32_t kPtyColumns = 80, kPtyRows = 24;
  static constexpr size_t kMaxQueuedChannelData = 1 << 20;  // typed bytes held back

  // identification: "SSH-2.0-QuillmereTelnet" (without CR LF). userName and
  // password may be empty: the handler then prompts for them. Throws
  // TRandomSourceError when the system's random source cannot be read.
  // authOptions: the agent and key files public-key authentication offers;
  // by default none, and only the password is used.
  TSSHHandler(std::string_view identification, std::string_view userName,
              std::string_view password, SSHByteSink sink, SSHHostKeyCheck hostKeyCheck,
              SSHAuthOptions authOptions = {});
  ~TSSHHandler();
  TSSHHandler(const TSSHHandler&) = delete;
  TSSHHandler& operator=(const TSSHHandler&) = delete;

  // Takes the bytes of one socket read. Returns n >= 0 (n bytes of channel
  // data in Output()) or one of the codes above. Bytes of a packet still
  // incomplete are held for the next call. After a final code (-1, -3, -4)
  // the handler takes nothing more and returns that code again.
  int32_t ReceiveData(const uint8_t* bytes, size_t count);

  // Valid while the last result was kSSHHostKeyConfirm.
  const SSHHostKeyQuestion& PendingHostKey() const { return question_; }
  // Answers the host-key question; returns like ReceiveData. Without a
  // pending question it does nothing and returns 0 (or the final code).
  int32_t ContinueHostKey(HostKeyDecision decision);
  // Why AcceptAndSave could not write the store; empty when it could.
  const std::string& HostKeySaveError() const { return saveError_; }

  // Channel data of the last ReceiveData, ContinueHostKey or SubmitLogin call
  // (none for SubmitLogin), followed by
  // a zero byte. Its size may exceed the bytes of one socket read.
  std::span<const uint8_t> Output() const { return {output_.data(), outputCount_}; }
  // The last prompt or error text. What the server wrote in it (its identification,
  // algorithm and method lists, reasons) shows control characters as escapes, so it
  // can be printed or put in a message box as it is.
  const std::string& Message() const { return message_; }
  int32_t PromptLines() const { return promptLines_; }
  // The shell's channel has been confirmed: an end before it means the login failed.
  bool ChannelOpen() const { return channelOpen_; }

  // Sends typed bytes as CHANNEL_DATA, split to the server's maximum packet and
  // held to its channel window (RFC 4254 section 5.2). Bytes the window has no
  // room for, and bytes typed during a re-key, wait in a queue of at most
  // kMaxQueuedChannelData bytes and go out in order as the server adjusts the
  // window or the new keys are in force. Returns how many bytes were dropped
  // because the queue was full (0 when all were taken). Before the shell's
  // channel is confirmed nothing is sent (the server would take data for an
  // unknown channel as an error) and 0 is returned.
  size_t SendChannelData(const uint8_t* bytes, size_t count);
  // Typed bytes waiting for the server's window or the end of a re-key.
  size_t QueuedChannelData() const { return pendingChannelData_.size(); }
  // The line typed at a login prompt; CR and LF bytes are dropped. Answers
  // the prompt: the user name, the password, a key file's passphrase or a
  // keyboard-interactive question. Secrets are erased once used. Returns like
  // ReceiveData: kSSHLoginPrompt when the answer leads to the next prompt (a
  // further keyboard-interactive question, a wrong passphrase), else 0 or a
  // final code.
  int32_t SubmitLogin(const uint8_t* text, size_t count);
  // Whether the text typed at the current prompt may be shown (false for
  // passwords and passphrases, and as the server asks for
  // keyboard-interactive questions).
  bool PromptEchoes() const { return promptEchoes_; }
  // After each read event: once kWindowSize bytes have arrived since the last
  // adjustment, re-opens the server's window by that many bytes.
  void CheckWindow();

  // For tests: the exchange's transcript, digests and the packet counters.
  const TSSHKeyExchange& KeyExchange() const { return kex_; }
  const TSSHPacketLayer& PacketLayer() const { return layer_; }

 private:
  friend struct TSSHHandlerProbe;  // tests and fuzzing: skip to the interactive state

  enum class KexState { Idle, AwaitingReply, AwaitingDecision, AwaitingNewKeys };

  int32_t Process();
  int32_t ReadIdentification();
  int32_t RunPacketLoop();
  int32_t Dispatch();
  int32_t OnKexInit();
  int32_t OnKexDHReply();
  int32_t OnNewKeys();
  int32_t OnServiceAccept();
  int32_t OnUserAuthFailure();
  int32_t OnUserAuthSuccess();
  int32_t OnUserAuthReply60();
  int32_t StartAuthentication();
  int32_t NextMethod();
  bool OfferNextKey();
  int32_t SignAndSendKey();
  int32_t OnInfoRequest();
  int32_t AnswerNextQuestion();
  void SendInfoResponse();
  void SendPasswordRequest();
  void StartRequest(std::string_view method);
  int32_t OnChannelOpenConfirmation();
  int32_t OnChannelOpenFailure();
  int32_t OnChannelData();
  int32_t OnWindowAdjust();
  int32_t OnChannelClose();
  int32_t OnDisconnect();
  int32_t OnGlobalRequest();
  int32_t OnExtInfo();
  bool StrictOrderKept(uint8_t type);
  int32_t OnChannelRequest();

  int32_t End(int32_t code, std::string text);
  int32_t Malformed();
  int32_t Unexpected();
  int32_t Prompt(std::string_view text, bool echoes);
  void SendDisconnect(uint32_t reason, std::string_view description);
  // Sends as much of the bytes as the server's window allows; returns how many.
  size_t SendWithinWindow(const uint8_t* bytes, size_t count);
  void SendQueuedChannelData();
  void AppendOutput(std::span<const uint8_t> data);
  void ErasePassword();
  static void EraseText(std::string& text);

  TSSHPacketLayer layer_;
  TSSHKeyExchange kex_;
  SSHHostKeyCheck hostKeyCheck_;
  std::string clientIdent_;
  std::string userName_;
  std::string password_;
  // What the next SubmitLogin line is: "none" (user name), "password",
  // "passphrase" or "keyboard-interactive".
  std::string authMethod_;
  bool promptEchoes_ = true;
  // The request awaiting the server's answer: "none", "publickey-query",
  // "publickey", "keyboard-interactive", "password".
  std::string pendingAuth_;
  std::string authMethods_;  // the server's list from the last USERAUTH_FAILURE
  SSHPublicKeyAuth publicKeys_;
  const SSHPublicKeyAuth::Candidate* currentKey_ = nullptr;
  std::string currentAlgorithm_;
  int passphraseAttempts_ = 0;
  int interactiveRounds_ = 0;
  bool emptyPasswordTried_ = false;  // a shared BBS account's empty password went out
  std::vector<std::pair<std::string, bool>> kbdQuestions_;  // prompt, echo
  std::vector<std::string> kbdAnswers_;
  std::string message_;
  int32_t promptLines_ = 0;

  bool identDone_ = false;
  KexState kexState_ = KexState::Idle;
  std::vector<uint8_t> acceptedHostKey_;  // empty until the first key is accepted
  SSHHostKeyQuestion question_;
  std::string saveError_;
  bool newKeysReceived_ = false;
  bool otherBeforeKexInit_ = false;  // a message came before the server's first KEXINIT
  std::string serverSigAlgs_;        // from EXT_INFO
  bool serviceRequested_ = false;
  bool channelRequested_ = false;
  bool channelOpen_ = false;
  uint32_t serverChannel_ = 0;
  uint32_t serverMaxPacket_ = 0;
  uint32_t serverWindow_ = 0;  // bytes the server takes before its next WINDOW_ADJUST
  uint32_t receivedTotal_ = 0;
  bool promptRaised_ = false;  // in the current call
  int32_t finalResult_ = 0;    // -1, -3 or -4 once the connection is over

  std::vector<uint8_t> input_;  // held-back bytes, then the bytes of this read
  std::vector<uint8_t> output_;
  size_t outputCount_ = 0;
  std::vector<uint8_t> pendingChannelData_;  // typed, not yet sent: window shut or re-key
};

}  // namespace quill
