// The session log file, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "fake_host.h"
#include "log_file.h"
#include "session/core/session_log.h"

namespace quill::testing {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr TLogType kAllButOverWrite = ltLogInfo | ltLogRFC | ltLogControl | ltLogText;

std::string Narrow(std::u16string_view units) {
  std::string out;
  for (char16_t u : units) out += u < 0x80 ? char(u) : '?';
  return out;
}

// Replaces each start/stop line's date by "<date>" after checking its form.
std::u16string WithoutDates(std::u16string log) {
  static const std::regex kDate(R"(\d{4}/\d{1,2}/\d{1,2}( \d{1,2}:\d\d:\d\d)?)");
  for (std::u16string_view marker : {u"日誌開始於 ", u"日誌停止於 "}) {
    for (size_t at = log.find(marker); at != std::u16string::npos; at = log.find(marker, at + 1)) {
      const size_t from = at + marker.size();
      const size_t to = log.find(u"\r\n", from);
      EXPECT_TRUE(std::regex_match(Narrow(log.substr(from, to - from)), kDate)) << Narrow(log.substr(from, to - from));
      log.replace(from, to - from, u"<date>");
    }
  }
  return log;
}

// A short session recorded with every kind of entry.
TEST(SessionLog, RecordsAShortSessionByteForByte) {
  CoreFixture f;
  TempPath path("session.log");
  f.core->StartLog(path.str());
  EXPECT_TRUE(f.core->IsLogging());
  f.core->HandleConnected(u"127.0.0.1");
  f.Receive(Bytes{255, 253, 1, 255, 250, 24, 1, 255, 240});
  f.Receive("\x1b[1;31mA\xa4\xa4\tB\r\n");
  f.core->HandleDisconnected(u"127.0.0.1", false);
  f.core->StopLog();
  EXPECT_FALSE(f.core->IsLogging());

  const std::u16string expected =
      u"\uFEFF\r\n∴ Telnet 日誌開始於 <date>\r\n"
      u"\r\n∴ 連接到主機※127.0.0.1§\r\n"
      u"\r\n∵ IAC Do Echo"
      u"\r\n∵ IAC BeginSubNegociation TerminalType NeedSend IAC EndSubNegociation"
      u"\r\n↗ <ESC>[1;31m ↗"
      u"A中\tB\r-1-CursorDown-24-\n"
      u"\r\n\r\n∴ 與主機※127.0.0.1§的斷線\r\n"
      u"\r\n∴ Telnet 日誌停止於 <date>\r\n\r\n";
  EXPECT_EQ(WithoutDates(ReadUnits(path.str())), expected);
  EXPECT_EQ(ReadBytes(path.str()).substr(0, 4), std::string("\xff\xfe\r\0", 4));
}

TEST(SessionLog, EachRecordingStartsWithItsOwnByteOrderMark) {
  TempPath path("append.log");
  for (TLogType types : {TLogType(ltLogInfo), TLogType(ltLogInfo)}) {
    CoreFixture f;
    f.core->SetLogType(types);
    f.core->StartLog(path.str());
    f.core->StopLog();
  }
  const std::u16string one = u"\uFEFF\r\n∴ Telnet 日誌開始於 <date>\r\n\r\n∴ Telnet 日誌停止於 <date>\r\n\r\n";
  EXPECT_EQ(WithoutDates(ReadUnits(path.str())), one + one);

  // With ltOverWrite the file starts afresh.
  CoreFixture f;
  f.core->SetLogType(ltLogInfo | ltOverWrite);
  f.core->StartLog(path.str());
  f.core->StopLog();
  EXPECT_EQ(WithoutDates(ReadUnits(path.str())), one);
}

TEST(SessionLog, EmptyLogTypeRecordsOnlyTheMarkAndTraces) {
  CoreFixture f;
  TempPath path("traces.log");
  f.core->SetLogType(0);
  f.core->StartLog(path.str());
  f.Receive(Bytes{255, 253, 1, 'A', '\n', 27, '[', 'm'});
  f.core->StopLog();
  EXPECT_EQ(ReadUnits(path.str()), u"\uFEFF-1-CursorDown-24-");
}

struct RfcCase {
  const char* name;
  Bytes bytes;
  std::u16string logged;
};

TEST(SessionLog, TelnetTraceEntries) {
  const RfcCase cases[] = {
      {"commands", {255, 251, 3, 255, 252, 3, 255, 254, 24, 255, 239}, u"\r\n∵ IAC Will SuppressGoAhead\r\n∵ IAC Won't SuppressGoAhead\r\n∵ IAC Don't TerminalType\r\n∵ IAC Error"},
      {"options", {255, 253, 23, 255, 253, 25, 255, 253, 0}, u"\r\n∵ IAC Do SendLocation\r\n∵ IAC Do Error\r\n∵ IAC Do Binary"},
      {"unknown command", {255, 241}, u"\r\n∵ IAC \\xF1(未處理)"},
      {"unknown option", {255, 253, 31}, u"\r\n∵ IAC Do \\x1F(未處理)"},
      {"escaped IAC logs nothing", {255, 255}, u""},
      {"other subnegotiation in hex", {255, 250, 31, 0, 80, 255, 240}, u"\r\n∵ IAC BeginSubNegociation\\x1F\\x00\\x50\\xFF EndSubNegociation"},
      {"terminal type subnegotiation", {255, 250, 24, 1, 7, 255, 240}, u"\r\n∵ IAC BeginSubNegociation TerminalType NeedSend\\x07 IAC EndSubNegociation"},
      {"empty subnegotiation", {255, 250, 240}, u"\r\n∵ IAC BeginSubNegociation EndSubNegociation"},
  };
  for (const RfcCase& c : cases) {
    SCOPED_TRACE(c.name);
    CoreFixture f;
    TempPath path("rfc.log");
    f.core->SetLogType(ltLogRFC);
    f.core->StartLog(path.str());
    f.Receive(c.bytes);
    f.core->StopLog();
    EXPECT_EQ(ReadUnits(path.str()), u"\uFEFF" + c.logged);
  }
}

TEST(SessionLog, FileThatCannotBeOpenedRaisesWithNameAndReason) {
  CoreFixture f;
  const std::string missing = "/nonexistent-folder/quill.log";
  try {
    f.core->StartLog(missing);
    FAIL() << "no error raised";
  } catch (const LogFileError& error) {
    EXPECT_EQ(error.FileName(), missing);
    EXPECT_EQ(error.Reason(), "No such file or directory");
  }
  EXPECT_FALSE(f.core->IsLogging());
}

TEST(SessionLog, SecondWriterIsShutOutAndCannotEmptyTheFile) {
  TempPath path("shared.log");
  CoreFixture first;
  first.core->StartLog(path.str());
  first.Receive("abc");
  first.core->StopLog();
  first.core->StartLog(path.str());
  first.Receive("x");
  const std::string before = ReadBytes(path.str());

  CoreFixture second;  // ltOverWrite is in its default LogType
  try {
    second.core->StartLog(path.str());
    FAIL() << "second writer was let in";
  } catch (const LogFileError& error) {
    EXPECT_EQ(error.Reason(), "in use by another writer");
  }
  EXPECT_FALSE(second.core->IsLogging());
  EXPECT_EQ(ReadBytes(path.str()), before);
}

TEST(SessionLog, StartWhileOpenKeepsTheFileAndStopWhileClosedDoesNothing) {
  CoreFixture f;
  f.core->StopLog();
  TempPath first("first.log"), second("second.log");
  f.core->SetLogType(ltLogText);
  f.core->StartLog(first.str());
  f.core->StartLog(second.str());
  f.Receive("Q");
  f.core->StopLog();
  EXPECT_EQ(ReadUnits(first.str()), u"\uFEFFQ");
  EXPECT_EQ(ReadBytes(second.str()), "");
}

TEST(SessionLog, FailedWriteClosesTheLogOnceAndTheSessionCarriesOn) {
  CoreFixture f;
  f.core->SetLogType(kAllButOverWrite);
  f.core->StartLog("/dev/full");
  EXPECT_FALSE(f.core->IsLogging());
  ASSERT_EQ(f.host.logFailures.size(), 1u);
  EXPECT_NE(f.host.logFailures[0].find("No space left on device"), std::string::npos);
  f.Receive("still here");
  EXPECT_EQ(f.ScreenAt(0, 0).ch.code, u's');
  EXPECT_EQ(f.host.logFailures.size(), 1u);
}

TEST(SessionLog, DateTextLeavesOutTheTimeAtMidnight) {
  const char* oldTz = std::getenv("TZ");
  const std::string saved = oldTz ? oldTz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(LogDateTimeText(1797292800), u"2026/12/15");           // 2026-12-15 00:00:00 UTC
  EXPECT_EQ(LogDateTimeText(1797292800 + 3 * 3600 + 5 * 60 + 9), u"2026/12/15 3:05:09");
  EXPECT_EQ(LogDateTimeText(1767225599), u"2025/12/31 23:59:59");
  if (oldTz) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace quill::testing
