#pragma once
// What the session core needs from the session that hosts it (the Qt session, the
// command-line replayer, tests). Screen changes are collected while bytes are processed
// and handed over once per read, so a host repaints at most once per read event.
#include <cstdint>
#include <string_view>

namespace quill {

enum class BeepKind : uint8_t { Exclamation, Asterisk };

// Screen changes since the last flush.
struct ScreenDamage {
  uint32_t rows = 0;            // bit r set: screen row r changed
  bool all = false;             // the whole view changed
  bool caretMoved = false;      // the cursor moved; the caret should follow
  bool caretHiddenChanged = false;  // the host hid or showed the cursor (see Terminal::CursorHidden)

  bool Any() const { return rows != 0 || all || caretMoved || caretHiddenChanged; }
};

class SessionHost {
 public:
  // Bytes to the host exactly as given (the unconverted send path).
  virtual void SendBytes(const uint8_t* data, int count) = 0;
  virtual void Beep(BeepKind kind) = 0;
  // The Telnet echo negotiation switched local echo on or off.
  virtual void LocalEchoChanged(bool on) = 0;
  // Repaint what changed; called once per read, and by FlushDamage.
  virtual void Repaint(const ScreenDamage& damage) = 0;
  // Processing a received byte failed: show the message and close the connection.
  // The rest of that read has been discarded.
  virtual void ReceiveFailed(std::u16string_view message) = 0;
  // Writing to the open session log failed; the log has been closed. Called once per failure.
  virtual void LogFailed(std::string_view message) = 0;

 protected:
  ~SessionHost() = default;
};

}  // namespace quill
