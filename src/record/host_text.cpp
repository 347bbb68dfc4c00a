#include "record/host_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "charset/charset.h"
#include "text/visible_text.h"

namespace quill {

namespace {

constexpr uint8_t IAC = 255;
constexpr uint8_t SB = 250;
constexpr uint8_t SE = 240;
constexpr uint8_t WILL = 251;
constexpr uint8_t DONT = 254;
constexpr uint8_t ESC = 27;

// Beyond this many bytes held for one character the lead byte is given up on.
constexpr size_t kMaxHeld = 256;

bool IsLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

void AppendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

// A decoded character (the tables hold single UTF-16 units; 0 and a surrogate, half of a
// character beyond the BMP, stand for none).
void AppendUnit(std::string& out, char16_t code) {
  if (code == 0) return AppendReplacement(out);
  AppendUtf8(out, code);  // a surrogate comes out as U+FFFD
}

// The first byte from i on that is not ASCII, or the end; eight bytes a step.
size_t SkipAscii(std::span<const uint8_t> bytes, size_t i) {
  for (uint64_t word; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080u) break;
  }
  while (i < bytes.size() && bytes[i] < 0x80) ++i;
  return i;
}

// The end of the CSI sequence starting at the ESC in bytes[at], 0 when it is none, or
// bytes.size() + 1 when the bytes end inside it.
size_t CsiEnd(std::span<const uint8_t> bytes, size_t at) {
  size_t i = at + 1;
  if (i == bytes.size()) return bytes.size() + 1;
  if (bytes[i] != '[') return 0;
  for (++i; i < bytes.size(); ++i) {
    if (bytes[i] >= 0x40 && bytes[i] <= 0x7E) return i + 1;
    if (bytes[i] < 0x20 || bytes[i] > 0x3F) return 0;
  }
  return bytes.size() + 1;
}

}  // namespace

void HostTextDecoder::Decode(std::span<const uint8_t> bytes, TLangType lang, std::string& out) {
  std::span<const uint8_t> data = StripTelnet(bytes);
  std::string joined;
  if (!held_.empty()) {
    joined.swap(held_);
    joined.append(reinterpret_cast<const char*>(data.data()), data.size());
    data = {reinterpret_cast<const uint8_t*>(joined.data()), joined.size()};
  }
  if (lang == TLangType::UTF8)
    Utf8Text(data, out);
  else
    DoubleByteText(data, BaseCodePage(lang), out);
}

std::span<const uint8_t> HostTextDecoder::StripTelnet(std::span<const uint8_t> bytes) {
  if (telnet_ == Telnet::Data && std::memchr(bytes.data(), IAC, bytes.size()) == nullptr) return bytes;
  data_.clear();
  for (const uint8_t b : bytes) {
    switch (telnet_) {
      case Telnet::Data:
        if (b == IAC)
          telnet_ = Telnet::Iac;
        else
          data_ += char(b);
        break;
      case Telnet::Iac:
        if (b == IAC) data_ += char(b);
        telnet_ = b == SB ? Telnet::Subnegotiation : b >= WILL && b <= DONT ? Telnet::Option : Telnet::Data;
        break;
      case Telnet::Option:
        telnet_ = Telnet::Data;
        break;
      case Telnet::Subnegotiation:
        if (b == SE) telnet_ = Telnet::Data;
        break;
    }
  }
  return {reinterpret_cast<const uint8_t*>(data_.data()), data_.size()};
}

void HostTextDecoder::DoubleByteText(std::span<const uint8_t> bytes, uint32_t codePage, std::string& out) {
  const char16_t* pairs = DoubleByteTable(codePage);
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      const size_t start = i;
      i = SkipAscii(bytes, i);
      out.append(reinterpret_cast<const char*>(bytes.data() + start), i - start);
      continue;
    }
    if (!IsLead(b)) {
      AppendUnit(out, DecodeSingleByte(codePage, b));
      ++i;
      continue;
    }
    size_t trail = i + 1;
    while (trail < bytes.size() && bytes[trail] == ESC) {
      const size_t end = CsiEnd(bytes, trail);
      if (end == 0) break;
      trail = std::min(end, bytes.size());
    }
    if (trail == bytes.size() && bytes.size() - i <= kMaxHeld) {
      held_.assign(reinterpret_cast<const char*>(bytes.data() + i), bytes.size() - i);
      return;
    }
    if (trail < bytes.size() && IsTrail(bytes[trail])) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i + 1), trail - i - 1);
      AppendUnit(out, pairs ? pairs[b * 256 + bytes[trail]] : u'\0');
      i = trail + 1;
    } else {
      AppendReplacement(out);
      ++i;
    }
  }
}

// Well-formed bytes are appended in runs, not character by character.
void HostTextDecoder::Utf8Text(std::span<const uint8_t> bytes, std::string& out) {
  const char* const base = reinterpret_cast<const char*>(bytes.data());
  const size_t size = bytes.size();
  size_t run = 0;  // the start of well-formed bytes not appended yet
  size_t i = 0;
  while (i < size) {
    i = SkipAscii(bytes, i);
    if (i == size) break;
    const uint8_t b = bytes[i];
    const int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    const uint8_t low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    const uint8_t high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    size_t n = 1;
    while (n < size_t(length) && i + n < size) {
      const uint8_t c = bytes[i + n];
      if (n == 1 ? c < low || c > high : c < 0x80 || c > 0xBF) break;
      ++n;
    }
    if (n == size_t(length)) {
      i += n;
      continue;
    }
    out.append(base + run, i - run);
    if (length != 0 && i + n == size) {
      held_.assign(base + i, n);
      return;
    }
    AppendReplacement(out);
    run = ++i;
  }
  out.append(base + run, size - run);
}

}  // namespace quill
