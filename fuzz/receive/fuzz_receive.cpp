// Drives the read loop with arbitrary host bytes, read sizes and session settings, and
// checks that the screen model stays valid after every read, and that the result equals
// that of feeding ProcessIncoming one byte or character at a time.
//
// Input: byte 0 chooses the settings (bits 0-1 character set, bit 2 ChineseTrans,
// bit 3 AutoWrap off, bit 4 a log open with every kind of entry, bit 5 a tap that keeps
// receive buffers and must see every byte once), byte 1
// seeds the read sizes; the rest is what the host sends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

#include "../fuzz_support.h"
#include "session/core/session_core.h"

namespace {

using namespace quill;
using fuzz::NullHost;
using fuzz::Require;

void CheckInvariants(const SessionCore& core) {
  const Terminal& t = core.Term();
  Require(t.FCursorRow >= 0 && t.FCursorRow < t.FRows, "cursor row inside the screen");
  Require(t.FCursorCol >= 0, "cursor column not negative");
  Require(t.FTopMargin >= 1 && t.FTopMargin <= t.FBottomMargin && t.FBottomMargin <= t.FRows, "margins inside the screen");
  Require(t.FOrigin >= 0 && t.FOrigin < Terminal::RingSize, "origin inside the ring");
  Require(t.View().Origin() >= 0 && t.View().Origin() < Terminal::RingSize, "view origin inside the ring");
  Require(t.View().Col() >= 0 && t.View().Col() <= ViewWindow::MaxCol, "pan offset in range");
  Require(t.FSavedRow >= 0 && t.FSavedRow < t.FRows && t.FSavedCol >= 0, "saved cursor inside the screen");
  Require(core.CarryCount() >= 0 && core.CarryCount() < 6, "held bytes are one incomplete character");
}

void CheckCells(const Terminal& t) {
  for (int line = 0; line < Terminal::RingSize; ++line)
    for (int col = 0; col < Terminal::LineCells; ++col) {
      const int32_t kind = t.Cell(line, col).ch.kind;
      Require(kind == ckWideRight || kind == ckNarrow || kind == ckWideLeft || kind == ckLeadPending, "cell kind");
    }
}

// Read sizes: mostly short, sometimes a whole socket read.
int NextReadSize(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  const uint32_t r = state >> 16;
  return (r & 7) == 0 ? 1 + int(r % SessionCore::kMaxRead) : 1 + int(r % 16);
}

std::unique_ptr<SessionCore> MakeCore(SessionHost& host, uint8_t settings) {
  auto core = std::make_unique<SessionCore>(host);
  core->Term().LangType = static_cast<TLangType>(settings & 3);
  core->Term().ChineseTrans = (settings & 4) != 0;
  core->Term().AutoWrap = (settings & 8) == 0;
  core->SetTermType("ansi");
  return core;
}

// A log file of this process's own, emptied by each input. Not /dev/null: that is one
// file for every process, and a session refuses a log file another writer holds, so
// fuzzers running side by side would fail each other.
const char* LogPath() {
  static char path[] = "/tmp/fuzz_receive_log_XXXXXX";
  static const bool made = [] {
    const int fd = mkstemp(path);
    if (fd < 0) {
      std::perror("fuzz_receive: mkstemp");
      std::abort();
    }
    close(fd);
    std::atexit([] { unlink(path); });
    return true;
  }();
  (void)made;
  return path;
}

bool SameScreen(const Terminal& a, const Terminal& b) {
  if (a.FCursorCol != b.FCursorCol || a.FCursorRow != b.FCursorRow || a.FTopMargin != b.FTopMargin ||
      a.FBottomMargin != b.FBottomMargin || a.FOrigin != b.FOrigin || !(a.FPen == b.FPen))
    return false;
  for (int line = 0; line < Terminal::RingSize; ++line)
    for (int col = 0; col < Terminal::LineCells; ++col)
      if (!(a.Cell(line, col) == b.Cell(line, col))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputHead head;
  if (!fuzz::TakeHead(data, size, head)) return 0;
  const uint8_t settings = head.settings;
  uint32_t readState = head.seed;

  NullHost host;
  const auto core = MakeCore(host, settings);
  if (settings & 16) {
    core->SetLogType(kAllLogTypes);
    core->StartLog(LogPath());
  }
  fuzz::KeepingTap tap;
  if (settings & 32) core->SetReceiveTap(&tap);
  size_t offset = 0;
  while (offset < size) {
    const size_t n = std::min(size - offset, size_t(NextReadSize(readState)));
    core->Receive(data + offset, int(n));
    offset += n;
    CheckInvariants(*core);
  }
  CheckCells(core->Term());
  if (settings & 32) Require(tap.seen == std::vector<uint8_t>(data, data + size), "the tap sees every byte once");

  const auto stepwise = MakeCore(host, settings);
  for (size_t pos = 0; pos < size;) {
    const int r = stepwise->ProcessIncoming(data + pos, int(size - pos));
    Require(r != 0, "ProcessIncoming consumes something");
    if (r < 0) break;  // an incomplete character at the end, held by the read loop
    pos += size_t(r);
  }
  Require(SameScreen(core->Term(), stepwise->Term()), "read loop and ProcessIncoming agree");
  return 0;
}
