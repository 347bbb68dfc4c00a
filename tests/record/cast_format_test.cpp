#include "record/cast_format.h"

#include <gtest/gtest.h>

#include <string>

#include "record/json_value.h"

namespace quill {
namespace {

struct EscapeCase {
  std::string text;
  std::string json;
};

// The exact string the writer produces, and that the reader gives back the text.
TEST(CastFormat, EscapesAndRoundTripsEventText) {
  const EscapeCase cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"\x1b[1;33m\r\n\t\b\f", R"("\u001b[1;33m\r\n\t\b\f")"},
      {std::string("\0\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
      {"中文 / ✓", "\"中文 / ✓\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // beyond the BMP: four UTF-8 bytes, no escape
  };
  for (const auto& c : cases) {
    std::string line;
    AppendCastEvent(line, 1.5, "o", c.text);
    EXPECT_EQ(line, "[1.500000, \"o\", " + c.json + "]\n") << c.json;
    const CastRecording back = ReadCast("{\"version\": 2}\n" + line);
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].data, c.text) << c.json;
  }
}

TEST(CastFormat, ReadsEscapesOtherWritersUse) {
  const struct {
    std::string json;
    std::string text;
  } cases[] = {
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
      {R"("\u4e2d\/")", "中/"},
      {R"("\ud83dx")", "\xEF\xBF\xBDx"},  // a lone surrogate
      {R"("\udc00\ud800")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseJson(c.json).text, c.text) << c.json;
}

TEST(CastFormat, HeaderRoundTrip) {
  CastHeader header;
  header.timestamp = 1700000000;
  header.title = "批踢踢 \"PTT\"";
  header.term = "vt100";
  const CastRecording back = ReadCast(CastHeaderLine(header) + "\n");
  EXPECT_EQ(back.header.width, 80);
  EXPECT_EQ(back.header.height, 24);
  EXPECT_EQ(back.header.timestamp, 1700000000);
  EXPECT_EQ(back.header.title, header.title);
  EXPECT_EQ(back.header.term, "vt100");
  EXPECT_TRUE(back.events.empty());
}

// A file as asciinema writes it: other header fields, markers, resizes, blank lines.
TEST(CastFormat, ReadsAnyVersion2File) {
  const CastRecording r = ReadCast(
      "{\"version\": 2, \"width\": 132, \"height\": 43, \"idle_time_limit\": 1.5, "
      "\"env\": {\"SHELL\": \"/bin/sh\", \"TERM\": \"xterm\"}, \"theme\": {\"fg\": \"#fff\", \"palette\": \"a:b\"}}\n"
      "[0.25, \"o\", \"a\"]\n\n[1e0, \"r\", \"100x30\"]\r\n[2.5, \"m\", \"\", {\"extra\": [1, 2]}]\n[3, \"o\", \"b\"]");
  EXPECT_EQ(r.header.width, 132);
  EXPECT_EQ(r.header.height, 43);
  EXPECT_EQ(r.header.idleTimeLimit, 1.5);
  EXPECT_EQ(r.header.term, "xterm");
  ASSERT_EQ(r.events.size(), 4u);
  EXPECT_EQ(r.events[1].code, "r");
  EXPECT_EQ(r.events[1].time, 1.0);
  EXPECT_EQ(r.events[3].data, "b");
}

TEST(CastFormat, BadLinesNameTheirLine) {
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"", 1},
      {"not json\n", 1},
      {"{\"version\": 1, \"stdout\": []}\n", 1},
      {"[0, \"o\", \"x\"]\n", 1},
      {"{\"version\": 2}\n[0, \"o\", \"x\"]\n[1, \"o\"]\n", 3},
      {"{\"version\": 2}\n\n[-1, \"o\", \"x\"]\n", 3},
      {"{\"version\": 2}\n[0, 5, \"x\"]\n", 2},
      {"{\"version\": 2}\n[0, \"o\", \"x\"] junk\n", 2},
      {"{\"version\": 2}\n[0, \"o\", \"a\tb\"]\n", 2},  // a raw control inside a string
      {"{\"version\": 2}\n[0, \"o\", \"x\"\n[1, \"o\", \"y\"]\n", 2},  // cut, but not the last line
      {"{\"version\": 2}\n" + std::string(100, '[') + std::string(100, ']') + "\n", 2},
  };
  for (const auto& c : cases) {
    try {
      ReadCast(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CastFormatError& error) {
      EXPECT_EQ(error.Line(), c.line) << c.text << " -> " << error.what();
    }
  }
}

// A writer killed in the middle of a line leaves that line without its newline.
TEST(CastFormat, ToleratesACutLastLine) {
  const CastRecording r = ReadCast("{\"version\": 2}\n[0.1, \"o\", \"whole\"]\n[0.2, \"o\", \"cu");
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].data, "whole");
}

TEST(CastFormat, SniffsTheHeader) {
  EXPECT_TRUE(LooksLikeCast("{\"version\": 2, \"width\": 80}\n[0, \"o\", \"x\"]\n"));
  EXPECT_FALSE(LooksLikeCast("\x1b[2J{\"version\": 2}\n"));
  EXPECT_FALSE(LooksLikeCast("{\"version\": 1}\n"));
}

}  // namespace
}  // namespace quill
