#pragma once
// The Qt-free heart of a session: the terminal, the Telnet layer with its parser state,
// the receive buffer with the bytes carried over between reads, and the session log.
// A host (the Qt session, the command-line replayer, tests) owns one SessionCore per
// session and talks to it from one thread.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "session/core/session_host.h"
#include "session/core/receive_tap.h"
#include "session/core/session_log.h"
#include "terminal/terminal.h"
#include "terminal/terminal_owner.h"

namespace quill {

class SessionCore final : private TerminalOwner {
 public:
  static constexpr int kRecvBufSize = int(kReceiveBufferSize);
  static constexpr int kMaxRead = 32768;  // one read event takes at most this many bytes
  static constexpr int kEscBufSize = 255;
  static constexpr int kSubnegRoom = 512;  // subnegotiation bytes kept; later ones are dropped

  explicit SessionCore(SessionHost& host);
  ~SessionCore();
  SessionCore(const SessionCore&) = delete;
  SessionCore& operator=(const SessionCore&) = delete;

  Terminal& Term() { return terminal_; }
  const Terminal& Term() const { return terminal_; }

  // --- Read event -----------------------------------------------------------------
  // A read puts at most kMaxRead new bytes (or an SSH client's output for display) into
  // ReceiveRoom(), which starts just after the bytes held from the previous read, and
  // then calls ProcessReceived with their number: the Telnet loop runs over the held
  // plus the new bytes, incomplete characters at the end are held again, and the
  // damage is flushed once. Returns whether the screen changed (Telnet negotiation alone
  // changes nothing).
  std::span<uint8_t> ReceiveRoom() { return {FRecvBuf.get() + FCarryCount, size_t(kRecvBufSize - FCarryCount)}; }
  bool ProcessReceived(int newBytes);
  // Instead of ProcessReceived, when the received bytes are a login prompt: the held
  // plus the new bytes now start the receive buffer and belong to the caller; returns
  // their number (nothing is held any more).
  int TakeReceived(int newBytes);
  uint8_t* RecvBuf() { return FRecvBuf.get(); }
  int CarryCount() const { return FCarryCount; }
  // tap (or nullptr) sees each read's new bytes from now on, once the Telnet loop has
  // run over them; it must outlive its use.
  void SetReceiveTap(ReceiveTap* tap) { tap_ = tap; }
  // Copies data into the receive buffer kMaxRead bytes at a time, as a socket read
  // would, and processes each part. For replays, tests and fuzzing.
  void Receive(const uint8_t* data, int count);

  // --- Telnet layer ---------------------------------------------------------------
  // Consumes from the start of bytes[0..count): 1 for a control, Telnet or escape byte,
  // the byte count of one character for text, or -1 (nothing consumed) when the range
  // ends inside a multibyte character. count >= 1. Also fed by local echo and the login
  // prompt; call FlushDamage afterwards.
  int ProcessIncoming(const uint8_t* bytes, int count);
  void SendTelnetReply(uint8_t verb, uint8_t option);
  // Hands the screen changes collected so far to the host and writes out buffered log
  // entries; the read loop and the connection events do this themselves. Returns whether
  // there were changes.
  bool FlushDamage();

  // --- Connection events (the parts that do not depend on the socket) -------------
  // peerAddress: dotted-decimal IPv4, or empty when unknown.
  void HandleConnected(std::u16string_view peerAddress);
  // caretWasShown: the view had the caret shown; the screen is then reset, unless kept.
  // The host hides the caret itself.
  void HandleDisconnected(std::u16string_view peerAddress, bool caretWasShown);
  // A session that reconnects keeps its last screen readable while it waits.
  void KeepScreenAtEnd(bool keep) { keepScreenAtEnd_ = keep; }

  // --- Session log ----------------------------------------------------------------
  void StartLog(const std::string& fileName) { log_.StartLog(fileName, logType_); }  // throws LogFileError
  void StopLog();
  bool IsLogging() const override { return log_.IsLogging(); }
  void LogText(std::u16string_view text) override { log_.LogText(text); }
  void LogChar(char16_t code) override { log_.LogChar(code); }
  void LogByteHex(uint8_t b) { log_.LogByteHex(b); }
  // Writes "dumpBuf.log" (or path) with the colours and lead bytes of the ring.
  // Throws std::system_error when the file cannot be written.
  void DumpBuffer(const std::string& path = "dumpBuf.log") const;

  // --- Properties -----------------------------------------------------------------
  TLogType LogType() const override { return logType_; }
  void SetLogType(TLogType types) { logType_ = types; }
  const std::string& TermType() const { return termType_; }  // sent as 8-bit characters
  void SetTermType(std::string type) { termType_ = std::move(type); }
  bool LocalEcho() const { return localEcho_; }
  void SetLocalEcho(bool on) { localEcho_ = on; }

 private:
  // TerminalOwner.
  void SetCursorHidden(bool hidden) override;
  void SendReply(const uint8_t* data, int count) override { host_.SendBytes(data, count); }

  // Returns where the bytes to hold for the next read start (count: none).
  int RunTelnetLoop(int count);
  void HoldAndTap(int holdFrom, int holdTo, int readFrom, int readSize);
  bool TakeShortSgr(int& pos, int count);
  bool CollectWholeCsi(int& pos, int count);
  void CollectEscapeRun(int& pos, int count);
  int CollectEscapeParameters(const uint8_t* bytes, int count);
  void ReportReceiveFailure(uint8_t byte, int pos);
  void NegotiateOption(uint8_t option);
  void HandleCommand(uint8_t b);
  void HandleSubnegotiationByte(uint8_t b);
  void EndSubnegotiation();
  void CollectEscape(uint8_t b);
  void CompleteEscape(uint8_t finalByte);
  void CompleteEscape(std::span<const uint8_t> sequence, uint8_t finalByte);
  int HandleGroundByte(const uint8_t* bytes, int count);
  void SetLocalEchoFromHost(bool on);
  bool InGroundState() const { return FTelnetVerb == 0 && !FInSubneg && !FIacSeen && !FInEscape; }
  bool Logs(TLogTypes kind) const { return (logType_ & kind) != 0 && log_.IsLogging(); }

  SessionHost& host_;
  ReceiveTap* tap_ = nullptr;
  Terminal terminal_;
  SessionLog log_;
  ScreenDamage damage_;

  TLogType logType_ = kAllLogTypes;
  std::string termType_;
  bool localEcho_ = false;
  bool keepScreenAtEnd_ = false;
  bool closing_ = false;

  // Each Telnet option's state, the host's side (WILL/WONT) and ours (DO/DONT); Unset
  // until first negotiated on this connection.
  enum class OptionState : uint8_t { Unset, No, Yes };
  std::array<OptionState, 256> hostOptions_{};
  std::array<OptionState, 256> ownOptions_{};

  // Telnet parser state; survives between reads and between the different feeders.
  bool FIacSeen = false;
  uint8_t FTelnetVerb = 0;
  bool FInSubneg = false;
  uint8_t FSubnegData[kSubnegRoom];
  int FSubnegLength = 0;
  bool FInEscape = false;
  uint8_t FEscBuf[kEscBufSize];
  int FEscLength = 0;

  ReceiveBuffer FRecvBuf = std::make_unique_for_overwrite<uint8_t[]>(kReceiveBufferSize);
  int32_t FCarryCount = 0;
  ReceiveBuffer spare_;  // with a tap: the buffer the next read's held bytes go to
};

}  // namespace quill
