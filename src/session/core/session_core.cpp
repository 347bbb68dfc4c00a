#include "session/core/session_core.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "session/core/buffer_dump.h"

namespace quill {

namespace {

// "%s" of a log line replaced by the peer's address.
std::u16string WithAddress(std::u16string_view before, std::u16string_view address, std::u16string_view after) {
  std::u16string line(before);
  line += address;
  line += after;
  return line;
}

}  // namespace

SessionCore::SessionCore(SessionHost& host)
    : host_(host), terminal_(*this), log_([this](std::string_view message) {
        if (!closing_) host_.LogFailed(message);
      }) {}

// The host may be half destroyed by now: a failure of the last write is not reported.
SessionCore::~SessionCore() {
  closing_ = true;
  StopLog();
}

bool SessionCore::ProcessReceived(int newBytes) {
  newBytes = std::min(newBytes, kRecvBufSize - FCarryCount);
  if (newBytes > 0) {
    const int readFrom = FCarryCount;
    const int count = readFrom + newBytes;
    const int holdFrom = RunTelnetLoop(count);
    HoldAndTap(holdFrom, count, readFrom, newBytes);
  }
  return FlushDamage();
}

int SessionCore::TakeReceived(int newBytes) {
  newBytes = std::clamp(newBytes, 0, kRecvBufSize - FCarryCount);
  const int count = FCarryCount + newBytes;
  HoldAndTap(0, count, FCarryCount, newBytes);
  FCarryCount = 0;
  return count;
}

// Puts bytes [holdFrom, holdTo) at the start of the receive buffer for the next read.
// A tap is handed the read's buffer, the held bytes having gone to a spare one first,
// so that it may keep the buffer instead of copying the read.
void SessionCore::HoldAndTap(int holdFrom, int holdTo, int readFrom, int readSize) {
  FCarryCount = holdTo - holdFrom;
  if (!tap_) {
    std::memmove(FRecvBuf.get(), FRecvBuf.get() + holdFrom, size_t(FCarryCount));
    return;
  }
  if (!spare_) spare_ = std::make_unique_for_overwrite<uint8_t[]>(kReceiveBufferSize);
  std::memcpy(spare_.get(), FRecvBuf.get() + holdFrom, size_t(FCarryCount));
  std::swap(FRecvBuf, spare_);
  const std::span<const uint8_t> read(spare_.get() + readFrom, size_t(readSize));
  spare_ = tap_->HostBytes(std::move(spare_), read, terminal_.LangType);
}

void SessionCore::Receive(const uint8_t* data, int count) {
  while (count > 0) {
    std::span<uint8_t> room = ReceiveRoom();
    const int n = std::min({count, kMaxRead, int(room.size())});
    std::memcpy(room.data(), data, size_t(n));
    ProcessReceived(n);
    data += n;
    count -= n;
  }
}

void SessionCore::ReportReceiveFailure(uint8_t byte, int pos) {
  std::u16string message = u"except:";
  message += char16_t(byte);
  message += u" at:";
  for (char digit : std::to_string(pos)) message += char16_t(digit);
  host_.ReceiveFailed(message);
}

bool SessionCore::FlushDamage() {
  log_.Flush();
  const TerminalDamage screen = terminal_.TakeDamage();
  damage_.rows |= screen.rows;
  damage_.all = damage_.all || screen.all;
  damage_.caretMoved = damage_.caretMoved || screen.caretMoved;
  if (!damage_.Any()) return false;
  const ScreenDamage damage = damage_;
  damage_ = {};
  host_.Repaint(damage);
  return true;
}

void SessionCore::SetCursorHidden(bool) { damage_.caretHiddenChanged = true; }

void SessionCore::HandleConnected(std::u16string_view peerAddress) {
  FCarryCount = 0;
  hostOptions_.fill(OptionState::Unset);  // options are negotiated afresh per connection
  ownOptions_.fill(OptionState::Unset);
  terminal_.FCursorCol = 0;
  terminal_.FCursorRow = 0;
  damage_.caretMoved = true;
  // A cursor the previous host hid does not stay hidden from the next.
  if (terminal_.CursorHidden()) terminal_.SetCursorHidden(false);
  if (Logs(ltLogInfo)) LogText(WithAddress(u"\r\n∴ 連接到主機※", peerAddress, u"§\r\n"));
  FlushDamage();
}

void SessionCore::HandleDisconnected(std::u16string_view peerAddress, bool caretWasShown) {
  if (caretWasShown && !keepScreenAtEnd_) terminal_.ResetScreen();
  if (Logs(ltLogInfo)) LogText(WithAddress(u"\r\n\r\n∴ 與主機※", peerAddress, u"§的斷線\r\n"));
  FlushDamage();
}

void SessionCore::StopLog() { log_.StopLog(logType_); }

void SessionCore::DumpBuffer(const std::string& path) const { WriteBufferDump(terminal_, path); }

void SessionCore::SetLocalEchoFromHost(bool on) {
  localEcho_ = on;
  host_.LocalEchoChanged(on);
}

}  // namespace quill
