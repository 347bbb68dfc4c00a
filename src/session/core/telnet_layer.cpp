// The Telnet layer: strips and answers Telnet commands, collects escape sequences and
// hands text and controls to the terminal, one byte or one character per call.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "session/core/session_core.h"

namespace quill {

namespace {

constexpr uint8_t IAC = 255;
constexpr uint8_t DONT = 254;
constexpr uint8_t DO = 253;
constexpr uint8_t WONT = 252;
constexpr uint8_t WILL = 251;
constexpr uint8_t SB = 250;
constexpr uint8_t SE = 240;
constexpr uint8_t EOR_COMMAND = 239;

constexpr uint8_t OPT_BINARY = 0;
constexpr uint8_t OPT_ECHO = 1;
constexpr uint8_t OPT_SUPPRESS_GO_AHEAD = 3;
constexpr uint8_t OPT_SEND_LOCATION = 23;
constexpr uint8_t OPT_TERMINAL_TYPE = 24;
constexpr uint8_t OPT_END_OF_RECORD = 25;

constexpr uint8_t TTYPE_IS = 0;
constexpr uint8_t TTYPE_SEND = 1;

constexpr char kLocation[] = "QuillmereTerm";

constexpr uint8_t ESC = 27;

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// " \xHH(未處理)" or "\r\n∵ IAC \xHH(未處理)": an option or command this layer does not know.
void LogUnhandled(SessionCore& core, std::u16string_view prefix, uint8_t b) {
  std::u16string text(prefix);
  text += u"\\x";
  text += kHexDigits[b >> 4];
  text += kHexDigits[b & 15];
  text += u"(未處理)";
  core.LogText(text);
}

std::u16string_view OptionName(uint8_t option) {
  switch (option) {
    case OPT_BINARY: return u" Binary";
    case OPT_ECHO: return u" Echo";
    case OPT_SUPPRESS_GO_AHEAD: return u" SuppressGoAhead";
    case OPT_SEND_LOCATION: return u" SendLocation";
    case OPT_TERMINAL_TYPE: return u" TerminalType";
    case OPT_END_OF_RECORD: return u" Error";
    default: return {};
  }
}

std::u16string_view CommandName(uint8_t command) {
  switch (command) {
    case EOR_COMMAND: return u"\r\n∵ IAC Error";
    case SB: return u"\r\n∵ IAC BeginSubNegociation";
    case WILL: return u"\r\n∵ IAC Will";
    case WONT: return u"\r\n∵ IAC Won't";
    case DO: return u"\r\n∵ IAC Do";
    case DONT: return u"\r\n∵ IAC Don't";
    default: return {};
  }
}

// Space, digits, ';', '=' and '?': the bytes that extend an escape sequence.
constexpr auto kEscapeParameterBytes = [] {
  std::array<bool, 256> table{};
  for (uint8_t b : std::string_view(" 0123456789;=?")) table[b] = true;
  return table;
}();

bool IsEscapeParameterByte(uint8_t b) { return kEscapeParameterBytes[b]; }

// The high bit of each byte of word that is a digit or ';' (0x30..0x3B but ':'), the
// bytes of a long parameter run; no borrow crosses bytes.
uint64_t DigitOrSemicolonBytes(uint64_t word) {
  static_assert(std::endian::native == std::endian::little);
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t high = word | kHigh;
  const uint64_t inRange = (high - 0x3030303030303030ull) & ~(high - 0x3C3C3C3C3C3C3C3Cull) & ~word & kHigh;
  const uint64_t colons = word ^ 0x3A3A3A3A3A3A3A3Aull;  // zero bytes where ':'
  const uint64_t notColon = (((colons & ~kHigh) + ~kHigh) | colons) & kHigh;
  return inRange & notColon;
}

uint64_t LoadWord(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The number of parameter bytes bytes[0, count) starts with: eight at a time while
// they are digits and ';', as nearly all are, then the rest one by one.
int ParameterRunLength(const uint8_t* bytes, int count) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  int n = 0;
  for (; n + 8 <= count; n += 8) {
    const uint64_t digitOrSemicolon = DigitOrSemicolonBytes(LoadWord(bytes + n));
    if (digitOrSemicolon != kHigh) {
      n += std::countr_zero(~digitOrSemicolon & kHigh) / 8;
      break;
    }
  }
  while (n < count && IsEscapeParameterByte(bytes[n])) ++n;
  return n;
}

bool IsTextByte(uint8_t b) { return b >= 32 && b != IAC; }

bool IsDesignator(uint8_t b) { return b == '(' || b == ')' || b == '*' || b == '+'; }

}  // namespace

// SGR with at most eight parameter bytes, digits and ';' (ESC [ 1;33;47 m), the
// sequence colour-heavy hosts send before nearly every character: read as one word and
// carried out in place, as CollectWholeCsi would. False, having changed nothing, for
// anything else.
[[gnu::always_inline]] inline bool SessionCore::TakeShortSgr(int& pos, int count) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint8_t* const bytes = FRecvBuf.get() + pos;
  if (count - pos < 10 || bytes[1] != '[') return false;
  const uint64_t word = LoadWord(bytes + 2);
  const uint64_t stops = ~DigitOrSemicolonBytes(word) & kHigh;
  const uint32_t length = uint32_t(std::countr_zero(stops)) / 8;  // 8: none in the word
  if (length == 8 || bytes[2 + length] != 'm' || Logs(ltLogControl)) return false;
  terminal_.SelectGraphicRendition(word & ~(~0ull << (8 * length)), length);
  pos += int(length) + 3;
  return true;
}

int SessionCore::RunTelnetLoop(int count) {
  int pos = 0;
  try {
    while (pos < count) {
      // Runs of text and the bytes of an escape sequence skip the state dispatch of
      // ProcessIncoming: the result is the same as passing them through it.
      if (FInEscape) {
        CollectEscapeRun(pos, count);
        continue;
      }
      const bool ground = InGroundState();
      if (ground && FRecvBuf[pos] == ESC && (TakeShortSgr(pos, count) || CollectWholeCsi(pos, count))) continue;
      const int r = ground && IsTextByte(FRecvBuf[pos]) ? terminal_.PutTextRun(FRecvBuf.get() + pos, count - pos)
                                                        : ProcessIncoming(FRecvBuf.get() + pos, count - pos);
      if (r < 0) return pos;  // an incomplete character: its bytes are held for the next read
      pos += r;
    }
  } catch (const std::exception&) {
    ReportReceiveFailure(FRecvBuf[pos], pos);
  }
  return count;
}

// A CSI sequence that starts at the ESC in FRecvBuf[pos] and ends within count, taken
// in one step when no ESC cuts it short and it fits the escape buffer: the state goes
// through the same changes as when the bytes are collected one by one, so a failure
// while it is carried out leaves pos and the state as that would. Returns false for
// any other sequence, having changed nothing.
bool SessionCore::CollectWholeCsi(int& pos, int count) {
  const uint8_t* const bytes = FRecvBuf.get() + pos;
  const int available = std::min(count - pos, kEscBufSize + 1);
  if (available < 3 || bytes[1] != '[') return false;
  const int end = 2 + ParameterRunLength(bytes + 2, available - 2);
  if (end == available || bytes[end] == ESC) return false;
  const uint8_t finalByte = bytes[end];
  // '[' and the parameters are read where they lie. Only a sequence whose failure
  // would leave it pending needs them in the escape buffer: SGR changes nothing but
  // the pen and cannot fail, when it is not logged.
  const std::span<const uint8_t> sequence(bytes + 1, size_t(end - 1));
  if (finalByte == 'm' && !Logs(ltLogControl)) {
    terminal_.SelectGraphicRendition(sequence);
    pos += end + 1;
    return true;
  }
  FEscLength = int(sequence.size());  // fewer than kEscBufSize bytes
  FInEscape = true;
  pos += end;
  try {
    CompleteEscape(sequence, finalByte);
  } catch (...) {
    std::memcpy(FEscBuf, sequence.data(), sequence.size());  // pending, as if collected
    throw;
  }
  FInEscape = false;
  pos += 1;
  return true;
}

// The bytes of escape sequences from FRecvBuf[pos] on, while one is being collected
// (nothing else is pending then: a Telnet command cannot start inside a sequence).
// pos stays on a byte whose processing fails.
void SessionCore::CollectEscapeRun(int& pos, int count) {
  while (pos < count && FInEscape) {
    pos += CollectEscapeParameters(FRecvBuf.get() + pos, count - pos);
    if (pos == count) break;
    CollectEscape(FRecvBuf[pos]);
    ++pos;
  }
}

// The parameter bytes of a CSI sequence, taken in one step: exactly what collecting
// them one by one would do, as long as none of them completes or overflows the sequence.
int SessionCore::CollectEscapeParameters(const uint8_t* bytes, int count) {
  if (FEscLength == 0 || (FEscLength == 1 && IsDesignator(FEscBuf[0]))) return 0;
  const int room = std::min(count, kEscBufSize - 1 - FEscLength);
  uint8_t* const end = FEscBuf + FEscLength;
  int n = 0;
  for (; n < room && IsEscapeParameterByte(bytes[n]); ++n) end[n] = bytes[n];
  FEscLength += n;
  return n;
}

int SessionCore::ProcessIncoming(const uint8_t* bytes, int count) {
  const uint8_t b = bytes[0];
  if (FTelnetVerb != 0) {
    NegotiateOption(b);
  } else if (FInSubneg) {
    HandleSubnegotiationByte(b);
  } else if (FIacSeen) {
    HandleCommand(b);
  } else if (FInEscape) {
    CollectEscape(b);
  } else {
    return HandleGroundByte(bytes, count);
  }
  return 1;
}

void SessionCore::SendTelnetReply(uint8_t verb, uint8_t option) {
  const uint8_t reply[3] = {IAC, verb, option};
  host_.SendBytes(reply, 3);
}

namespace {

// The answer to a request for an option whose state it would change (0: none). The
// session only answers: it lets the host echo, suppress go-ahead and send binary, agrees
// to send its location, terminal type, END-OF-RECORD and binary, and refuses the rest.
uint8_t ReplyTo(uint8_t verb, uint8_t option) {
  switch (option) {
    case OPT_ECHO:
      return verb == WILL ? DO : verb == WONT ? DONT : 0;
    case OPT_SUPPRESS_GO_AHEAD:
      return verb == WILL ? DO : 0;
    case OPT_SEND_LOCATION:
    case OPT_TERMINAL_TYPE:
    case OPT_END_OF_RECORD:
      return verb == DO ? WILL : 0;
    case OPT_BINARY:
      if (verb == WILL) return DO;
      if (verb == DO) return WILL;
      return WONT;
    default:
      return verb == WILL ? DONT : WONT;
  }
}

}  // namespace

// Loop prevention after RFC 1143: each option keeps its state for both sides, and a
// request that would not change it is not answered, so a host repeating a request (or
// answering every answer) cannot make the session send without end. The session never
// asks first, so no request of its own is ever pending. A refused request is refused
// again each time, as the RFC says. Before an option's first negotiation a refusal is
// answered as a switch-off would be, which hosts that start with WONT ECHO rely on.
void SessionCore::NegotiateOption(uint8_t option) {
  if (Logs(ltLogRFC)) {
    const std::u16string_view name = OptionName(option);
    if (name.empty())
      LogUnhandled(*this, u" ", option);
    else
      LogText(name);
  }
  // The state is settled before replying, so a failing send cannot leave a verb pending.
  const uint8_t verb = FTelnetVerb;
  FTelnetVerb = 0;
  FSubnegLength = 0;
  const bool enable = verb == WILL || verb == DO;
  OptionState& state = (verb == WILL || verb == WONT ? hostOptions_ : ownOptions_)[option];
  if (state == (enable ? OptionState::Yes : OptionState::No)) return;
  const uint8_t reply = !enable && state == OptionState::Yes ? (verb == WONT ? DONT : WONT) : ReplyTo(verb, option);
  if (reply == 0) {
    if (!enable) state = OptionState::No;
    return;
  }
  state = reply == DO || reply == WILL ? OptionState::Yes : OptionState::No;
  SendTelnetReply(reply, option);
  if (option == OPT_ECHO && verb == WILL) SetLocalEchoFromHost(false);
  if (option == OPT_ECHO && verb == WONT) SetLocalEchoFromHost(true);
  if (option == OPT_SEND_LOCATION && reply == WILL) {
    std::string location = {char(IAC), char(SB), char(OPT_SEND_LOCATION)};
    location += kLocation;
    location += {char(IAC), char(SE)};
    host_.SendBytes(reinterpret_cast<const uint8_t*>(location.data()), int(location.size()));
  }
}

void SessionCore::HandleCommand(uint8_t b) {
  if (Logs(ltLogRFC) && b != IAC) {
    const std::u16string_view name = CommandName(b);
    if (name.empty())
      LogUnhandled(*this, u"\r\n∵ IAC ", b);
    else
      LogText(name);
  }
  if (b == SB) {
    FInSubneg = true;
  } else if (b >= WILL && b <= DONT) {
    FTelnetVerb = b;
  } else if (b == IAC) {
    terminal_.PutText(&b, 1);  // an escaped 255 is one byte of text
  }
  FIacSeen = false;
}

// A subnegotiation ends at the first SE; the IAC before it stays in the data.
void SessionCore::HandleSubnegotiationByte(uint8_t b) {
  if (b == SE) {
    EndSubnegotiation();
  } else if (FSubnegLength < kSubnegRoom) {
    FSubnegData[FSubnegLength++] = b;
  }
}

void SessionCore::EndSubnegotiation() {
  const std::span<const uint8_t> data(FSubnegData, size_t(FSubnegLength));
  if (Logs(ltLogRFC)) {
    const bool terminalType = !data.empty() && data[0] == OPT_TERMINAL_TYPE;
    for (uint8_t b : data) {
      if (terminalType && b == TTYPE_SEND)
        LogText(u" NeedSend");
      else if (terminalType && b == OPT_TERMINAL_TYPE)
        LogText(u" TerminalType");
      else if (terminalType && b == IAC)
        LogText(u" IAC");
      else
        LogByteHex(b);
    }
    LogText(u" EndSubNegociation");
  }
  FInSubneg = false;
  if (data.size() >= 2 && data[0] == OPT_TERMINAL_TYPE && data[1] == TTYPE_SEND) {
    std::string reply = {char(IAC), char(SB), char(OPT_TERMINAL_TYPE), char(TTYPE_IS)};
    reply += termType_;
    reply += {char(IAC), char(SE)};
    host_.SendBytes(reinterpret_cast<const uint8_t*>(reply.data()), int(reply.size()));
  }
  FSubnegLength = 0;
}

void SessionCore::CollectEscape(uint8_t b) {
  const int length = FEscLength;
  if (length == 0 && (b == '7' || b == '8' || b == 'H' || b == 'c')) {
    CompleteEscape(b);
  } else if (length == 1 && IsDesignator(FEscBuf[0])) {
    CompleteEscape(b);  // a character-set designation such as ESC ( B, whatever b is
  } else if (IsEscapeParameterByte(b) || (length == 0 && (IsDesignator(b) || b == '['))) {
    FEscBuf[FEscLength++] = b;
    if (FEscLength == kEscBufSize) {
      host_.Beep(BeepKind::Asterisk);
      FEscLength = 0;
      FInEscape = false;
    }
    return;
  } else if (b == ESC) {
    // A new ESC cuts the sequence short: the last collected byte becomes the final byte.
    CompleteEscape(length > 0 ? FEscBuf[--FEscLength] : 0);
  } else {
    CompleteEscape(b);
  }
  // An ESC that completed a sequence starts the next one.
  FInEscape = b == ESC;
}

void SessionCore::CompleteEscape(uint8_t finalByte) {
  CompleteEscape(std::span<const uint8_t>(FEscBuf, size_t(FEscLength)), finalByte);
}

void SessionCore::CompleteEscape(std::span<const uint8_t> sequence, uint8_t finalByte) {
  if (Logs(ltLogControl)) {
    static constexpr std::u16string_view kPrefix = u"\r\n↗ <ESC>";
    static constexpr std::u16string_view kSuffix = u" ↗";
    char16_t line[kPrefix.size() + kEscBufSize + 1 + kSuffix.size()];
    size_t n = kPrefix.copy(line, kPrefix.size());
    for (const uint8_t b : sequence) line[n++] = char16_t(b);
    line[n++] = char16_t(finalByte);
    n += kSuffix.copy(line + n, kSuffix.size());
    LogText(std::u16string_view(line, n));
  }
  terminal_.ExecuteEscape(sequence, finalByte);
  FEscLength = 0;
}

int SessionCore::HandleGroundByte(const uint8_t* bytes, int count) {
  const uint8_t b = bytes[0];
  switch (b) {
    case 7:
      host_.Beep(BeepKind::Exclamation);
      break;
    case 8:
      if (terminal_.FCursorCol > 0) terminal_.FCursorCol -= 1;
      terminal_.UpdateCaret();
      break;
    case 9:
      // To the next multiple of 8, with no right limit (text beyond column 319 is
      // dropped); only the end of the integer range stops it.
      if (terminal_.FCursorCol <= INT32_MAX - 8) terminal_.FCursorCol += 8 - (terminal_.FCursorCol % 8 + 8) % 8;
      if (Logs(ltLogText)) LogChar(9);
      terminal_.UpdateCaret();
      break;
    case 10:
      terminal_.CursorDown();
      if (Logs(ltLogText)) LogChar(10);
      break;
    case 13:
      terminal_.FCursorCol = 0;
      if (Logs(ltLogText)) LogChar(13);
      break;
    case ESC:
      FEscLength = 0;
      FInEscape = true;
      break;
    case IAC:
      FIacSeen = true;
      break;
    default:
      if (IsTextByte(b)) return terminal_.PutText(bytes, count);
      break;
  }
  return 1;
}

}  // namespace quill
