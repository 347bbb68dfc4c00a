#include "record/host_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "charset/charset.h"
#include "record/json_value.h"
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

constexpr JsonPiece kReplacement = {{'\xEF', '\xBF', '\xBD'}, 3};  // U+FFFD

// A decoded character as it stands in a JSON string (the tables hold single UTF-16
// units; 0 and a surrogate, half of a character beyond the BMP, stand for none).
JsonPiece UnitPiece(char16_t code) {
  if (code == 0) return kReplacement;
  if (code < 0x80) return kJsonAscii[code];
  std::string utf8;
  AppendUtf8(utf8, code);  // a surrogate comes out as U+FFFD
  JsonPiece piece{};
  std::memcpy(piece.text, utf8.data(), utf8.size());
  piece.length = uint8_t(utf8.size());
  return piece;
}

// A code page's characters as they stand in a JSON string, so decoding a character is
// one look-up and one word written. Every two bytes from 0x80 on have an entry, of no
// length when they are no lead and trail, so one look-up also tells a character.
struct CodePageText {
  std::vector<JsonPiece> pairs;        // [PairIndex(first, second)]
  std::array<JsonPiece, 128> singles;  // [byte - 0x80]
};

size_t PairIndex(uint8_t first, uint8_t second) { return size_t(first - 0x80) << 8 | second; }

CodePageText BuildCodePageText(uint32_t codePage) {
  CodePageText text;
  const char16_t* pairs = DoubleByteTable(codePage);
  text.pairs.resize(size_t(0x80) << 8);
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail)
      if (IsTrail(uint8_t(trail)))
        text.pairs[PairIndex(uint8_t(lead), uint8_t(trail))] = UnitPiece(pairs ? pairs[lead * 256 + trail] : u'\0');
  for (int b = 0x80; b <= 0xFF; ++b) text.singles[size_t(b - 0x80)] = UnitPiece(DecodeSingleByte(codePage, uint8_t(b)));
  return text;
}

// Built at first use, once for the process.
const CodePageText& TextOf(uint32_t codePage) {
  switch (codePage) {
    case kCodePageGB: {
      static const CodePageText gb = BuildCodePageText(kCodePageGB);
      return gb;
    }
    case kCodePageBig5UAO: {
      static const CodePageText uao = BuildCodePageText(kCodePageBig5UAO);
      return uao;
    }
    default: {  // BaseCodePage gives no other
      static const CodePageText big5 = BuildCodePageText(kCodePageBig5);
      return big5;
    }
  }
}

// What a byte from 0x80 on starts in UTF-8: a sequence of length bytes (0: none), whose
// second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
struct Utf8Lead {
  uint8_t length;
  uint8_t low;
  uint8_t high;
};
constexpr std::array<Utf8Lead, 128> kUtf8Leads = [] {
  std::array<Utf8Lead, 128> leads{};
  for (int b = 0xC2; b <= 0xF4; ++b)
    leads[size_t(b - 0x80)] = {uint8_t(b <= 0xDF ? 2 : b <= 0xEF ? 3 : 4), uint8_t(b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80),
                               uint8_t(b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF)};
  return leads;
}();

// Copies the run of three-byte characters from i on (most non-ASCII text, CJK among it)
// outside E0 and ED, whose second bytes are checked by range, a word at a time; returns
// whether there was one.
bool ThreeByteChars(const uint8_t* in, size_t& i, size_t size, char*& out) {
  const size_t start = i;
  for (; i + 4 <= size; i += 3, out += 3) {
    const uint32_t word = uint32_t(in[i]) | uint32_t(in[i + 1]) << 8 | uint32_t(in[i + 2]) << 16;
    if ((word & 0xC0C0F0) != 0x8080E0 || in[i] == 0xE0 || in[i] == 0xED) break;
    std::memcpy(out, in + i, 4);
  }
  return i != start;
}

// Two ASCII bytes as they stand in a JSON string, sixteen bytes in all so that writers
// copy two words and step by length.
struct AsciiPairPiece {
  char text[15];
  uint8_t length;
};

// [first | second << 7], built at first use.
const AsciiPairPiece* AsciiPairs() {
  static const std::vector<AsciiPairPiece> pairs = [] {
    std::vector<AsciiPairPiece> table(size_t(1) << 14);
    for (size_t index = 0; index < table.size(); ++index) {
      const JsonPiece& first = kJsonAscii[index & 0x7F];
      const JsonPiece& second = kJsonAscii[index >> 7];
      std::memcpy(table[index].text, first.text, first.length);
      std::memcpy(table[index].text + first.length, second.text, second.length);
      table[index].length = uint8_t(first.length + second.length);
    }
    return table;
  }();
  return pairs.data();
}

// Writes the ASCII from i on as it stands in a JSON string, two bytes a step; returns the
// index of the first byte that is not ASCII, or size.
size_t AsciiText(const AsciiPairPiece* asciiPairs, const uint8_t* in, size_t i, size_t size, char*& out) {
  for (; i + 2 <= size; i += 2) {
    const unsigned first = in[i], second = in[i + 1];
    if ((first | second) >= 0x80) break;
    const AsciiPairPiece& piece = asciiPairs[first | second << 7];
    std::memcpy(out, &piece, sizeof piece);
    out += piece.length;
  }
  if (i < size && in[i] < 0x80) out = WriteJsonPiece(out, kJsonAscii[in[i++]]);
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

char* HostTextDecoder::Decode(std::span<const uint8_t> bytes, TLangType lang, char* out) {
  std::span<const uint8_t> data = StripTelnet(bytes);
  if (!held_.empty()) {
    joined_.assign(held_);
    joined_.append(reinterpret_cast<const char*>(data.data()), data.size());
    held_.clear();
    data = {reinterpret_cast<const uint8_t*>(joined_.data()), joined_.size()};
  }
  return lang == TLangType::UTF8 ? Utf8Text(data, out) : DoubleByteText(data, BaseCodePage(lang), out);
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

char* HostTextDecoder::DoubleByteText(std::span<const uint8_t> bytes, uint32_t codePage, char* out) {
  // The tables' addresses held here: writes through out may alias anything, so a member
  // would be read again after each one.
  const JsonPiece* const pairs = TextOf(codePage).pairs.data();
  const JsonPiece* const singles = TextOf(codePage).singles.data();
  const AsciiPairPiece* const asciiPairs = AsciiPairs();
  const uint8_t* const in = bytes.data();
  const size_t size = bytes.size();
  size_t i = 0;
  while (i < size) {
    uint8_t b = in[i];
    if (b < 0x80) {
      i = AsciiText(asciiPairs, in, i, size, out);
      continue;
    }
    if (i + 1 < size && pairs[PairIndex(b, in[i + 1])].length != 0) {  // most characters, often in a row
      do {
        out = WriteJsonPiece(out, pairs[PairIndex(b, in[i + 1])]);
        i += 2;
      } while (i + 1 < size && (b = in[i]) >= 0x80 && pairs[PairIndex(b, in[i + 1])].length != 0);
      continue;
    }
    if (!IsLead(b)) {
      out = WriteJsonPiece(out, singles[b - 0x80]);
      ++i;
      continue;
    }
    size_t trail = i + 1;
    while (trail < size && in[trail] == ESC) {
      const size_t end = CsiEnd(bytes, trail);
      if (end == 0) break;
      trail = std::min(end, size);
    }
    if (trail == size && size - i <= kMaxHeld) {
      held_.assign(reinterpret_cast<const char*>(in + i), size - i);
      return out;
    }
    if (trail < size && IsTrail(in[trail])) {
      for (size_t csi = i + 1; csi < trail; ++csi) out = WriteJsonPiece(out, kJsonAscii[in[csi]]);  // CSI bytes are ASCII
      out = WriteJsonPiece(out, pairs[PairIndex(b, in[trail])]);
      i = trail + 1;
    } else {
      out = WriteJsonPiece(out, kReplacement);
      ++i;
    }
  }
  return out;
}

char* HostTextDecoder::Utf8Text(std::span<const uint8_t> bytes, char* out) {
  const AsciiPairPiece* const asciiPairs = AsciiPairs();
  const uint8_t* const in = bytes.data();
  const size_t size = bytes.size();
  size_t i = 0;
  while (i < size) {
    const uint8_t b = in[i];
    if (b < 0x80) {
      i = AsciiText(asciiPairs, in, i, size, out);
      continue;
    }
    if (ThreeByteChars(in, i, size, out)) continue;
    const Utf8Lead lead = kUtf8Leads[b - 0x80];
    size_t n = 1;  // the bytes of a well-formed start
    if (lead.length > 1 && i + 1 < size && in[i + 1] >= lead.low && in[i + 1] <= lead.high) {
      n = 2;
      while (n < lead.length && i + n < size && (in[i + n] & 0xC0) == 0x80) ++n;
    }
    if (n == lead.length) {  // well-formed UTF-8 needs no escape
      if (i + 4 <= size)
        std::memcpy(out, in + i, 4);  // one word, the bytes after the character written over next
      else
        std::memcpy(out, in + i, n);
      out += n;
      i += n;
    } else if (lead.length != 0 && i + n == size) {
      held_.assign(reinterpret_cast<const char*>(in + i), n);
      return out;
    } else {
      out = WriteJsonPiece(out, kReplacement);
      ++i;
    }
  }
  return out;
}

}  // namespace quill
