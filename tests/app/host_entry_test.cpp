// Host entries, the integer reading they and the settings share, and the history.
#include <gtest/gtest.h>

#include "app/host_entry.h"
#include "app/host_history.h"
#include "app/integer_text.h"

namespace quill {
namespace {

TEST(ReadInteger, ReadsWhatTheProgramAlwaysRead) {
  struct Case {
    const char16_t* text;
    std::optional<int32_t> value;
  };
  const Case cases[] = {
      {u"23", 23},       {u"  22", 22},        {u"+443", 443},     {u"-7", -7},
      {u"$1F", 31},      {u"0x1f", 31},        {u"-$10", -16},     {u"0X10", 16},
      {u"2147483647", 2147483647},             {u"-2147483648", INT32_MIN},
      {u"2147483648", std::nullopt},           {u"$80000000", std::nullopt},
      {u"", std::nullopt}, {u"  ", std::nullopt}, {u"-", std::nullopt}, {u"$", std::nullopt},
      {u"0x", std::nullopt}, {u"23 ", std::nullopt}, {u"2 3", std::nullopt}, {u"abc", std::nullopt},
      {u"12a", std::nullopt}, {u"1e3", std::nullopt}, {u"４", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadInteger(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(TrimBlanks, StripsControlsAndSpacesButNotTheIdeographicSpace) {
  EXPECT_EQ(TrimBlanks(u" \t\r\nab c\x01 "), u"ab c");
  EXPECT_EQ(TrimBlanks(u"　主機　"), u"　主機　");
  EXPECT_EQ(TrimBlanks(u"   "), u"");
}

ConnectionParams Params(TCryptType crypt, const char* host, int32_t port, const char* term, TLangType lang) {
  return {QString::fromUtf8(host), port, QString::fromUtf8(term), lang, crypt};
}

void ExpectParams(const ConnectionParams& actual, const ConnectionParams& expected, const QString& entry) {
  SCOPED_TRACE(entry.toStdString());
  EXPECT_EQ(actual.FCrypt, expected.FCrypt);
  EXPECT_EQ(actual.FHost, expected.FHost);
  EXPECT_EQ(actual.FPort, expected.FPort);
  EXPECT_EQ(actual.FTerm, expected.FTerm);
  EXPECT_EQ(actual.FLang, expected.FLang);
}

TEST(HostEntry, BuildsAndReadsBackEveryProtocolAndCharacterSet) {
  struct Case {
    ConnectionParams params;
    const char* entry;
  };
  const Case cases[] = {
      {Params(TCryptType::SSH, "myhost", 22, "ansi", TLangType::UTF8), "SSH>myhost:22(ansi,UTF8)"},
      {Params(TCryptType::NoneCrypt, "bbs.example.tw", 23, "vt100", TLangType::Big5), "Telnet>bbs.example.tw:23(vt100,Big5)"},
      {Params(TCryptType::SSL, "host", 443, "", TLangType::GB), "SSL>host:443(,GB)"},
      {Params(TCryptType::NoneCrypt, "bbs.example.tw", 23, "vt100", TLangType::Big5UAO), "Telnet>bbs.example.tw:23(vt100,UAO)"},
      {Params(TCryptType::NoneCrypt, "中文主機", -1, "scoansi", TLangType::GB), "Telnet>中文主機:-1(scoansi,GB)"},
  };
  for (const Case& c : cases) {
    const QString entry = BuildHostEntry(c.params);
    EXPECT_EQ(entry, QString::fromUtf8(c.entry));
    ConnectionParams read;
    ASSERT_TRUE(ParseHostEntry(entry, read));
    ExpectParams(read, c.params, entry);
  }
}

TEST(HostEntry, ReadsFieldsBetweenTheFirstDelimiters) {
  // The held parameters before each parse: what an unknown character set leaves alone.
  const ConnectionParams before = Params(TCryptType::SSH, "old", 99, "oldterm", TLangType::GB);
  struct Case {
    const char* entry;
    ConnectionParams expected;
  };
  const Case cases[] = {
      // Without ">" it is a plain Telnet entry whose host starts at the first character.
      {"alpha:23(ansi,UTF8)", Params(TCryptType::NoneCrypt, "alpha", 23, "ansi", TLangType::UTF8)},
      {"  SSH>beta:2222(vt100,Big5)\t", Params(TCryptType::SSH, "beta", 2222, "vt100", TLangType::Big5)},
      // The protocol must match exactly; anything else is Telnet.
      {"ssh>gamma:22(ansi,Big5)", Params(TCryptType::NoneCrypt, "gamma", 22, "ansi", TLangType::Big5)},
      {"SSL >gamma:22(ansi,Big5)", Params(TCryptType::NoneCrypt, "gamma", 22, "ansi", TLangType::Big5)},
      // An unknown character set, or none, keeps the held one.
      {"Telnet>delta:23(ansi,GB2313)", Params(TCryptType::NoneCrypt, "delta", 23, "ansi", TLangType::GB)},
      {"Telnet>delta:23(ansi,big5)", Params(TCryptType::NoneCrypt, "delta", 23, "ansi", TLangType::GB)},
      {"Telnet>delta:23(ansi,Big5-UAO)", Params(TCryptType::NoneCrypt, "delta", 23, "ansi", TLangType::GB)},
      {"Telnet>delta:23(ansi)", Params(TCryptType::NoneCrypt, "delta", 23, "", TLangType::GB)},
      // Platform integer forms in the port field.
      {"Telnet>h: 23(ansi,Big5)", Params(TCryptType::NoneCrypt, "h", 23, "ansi", TLangType::Big5)},
      {"Telnet>h:$17(ansi,Big5)", Params(TCryptType::NoneCrypt, "h", 23, "ansi", TLangType::Big5)},
      // Delimiters out of order: the terminal lies between "(" and the first ",".
      {"Telnet>h:23(a,b,UTF8)", Params(TCryptType::NoneCrypt, "h", 23, "a", TLangType::GB)},
  };
  for (const Case& c : cases) {
    ConnectionParams read = before;
    const QString entry = QString::fromUtf8(c.entry);
    ASSERT_TRUE(ParseHostEntry(entry, read)) << c.entry;
    ExpectParams(read, c.expected, entry);
  }
}

TEST(HostEntry, AnUnreadablePortStopsAfterProtocolAndHost) {
  const ConnectionParams before = Params(TCryptType::NoneCrypt, "old", 99, "oldterm", TLangType::GB);
  struct Case {
    const char* entry;
    const char* host;
    const char* portText;
  };
  const Case cases[] = {
      {"SSH>newhost:abc(ansi,UTF8)", "newhost", "abc"},
      {"SSH>newhost:(ansi,UTF8)", "newhost", ""},
      {"localhost", "", ""},  // no ":" and no "(": both stand before the first character
      {"SSH>newhost:22", "newhost", ""},
      // A numeric IPv6 host cannot be read back: its first ":" ends the host.
      {"Telnet>::1:23(ansi,Big5)", "", ":1:23"},
  };
  for (const Case& c : cases) {
    ConnectionParams read = before;
    QString badPort = QStringLiteral("unset");
    EXPECT_FALSE(ParseHostEntry(QString::fromUtf8(c.entry), read, &badPort)) << c.entry;
    EXPECT_EQ(read.FCrypt, c.entry[0] == 'S' ? TCryptType::SSH : TCryptType::NoneCrypt) << c.entry;
    EXPECT_EQ(read.FHost, QString::fromUtf8(c.host)) << c.entry;
    EXPECT_EQ(badPort, QString::fromUtf8(c.portText)) << c.entry;
    EXPECT_EQ(read.FPort, 99);
    EXPECT_EQ(read.FTerm, u"oldterm");
    EXPECT_EQ(read.FLang, TLangType::GB);
  }
  EXPECT_EQ(InvalidIntegerMessage(QStringLiteral("abc")), u"'abc' is not a valid integer value");
}

TEST(HostHistory, NewEntriesGoFirstAndReplaceTheirCaseInsensitiveTwin) {
  QStringList history{QStringLiteral("Telnet>alpha:23(ansi,Big5)"), QStringLiteral("Telnet>beta:23(ansi,Big5)"),
                      QStringLiteral("Telnet>gamma:23(ansi,Big5)")};
  AddToHistory(history, QStringLiteral("TELNET>BETA:23(ANSI,BIG5)"));
  EXPECT_EQ(history, (QStringList{QStringLiteral("TELNET>BETA:23(ANSI,BIG5)"), QStringLiteral("Telnet>alpha:23(ansi,Big5)"),
                                  QStringLiteral("Telnet>gamma:23(ansi,Big5)")}));
  // Only the first twin goes: a store can hold an entry twice.
  QStringList twice{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A")};
  AddToHistory(twice, QStringLiteral("a"));
  EXPECT_EQ(twice, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A")}));
}

TEST(HostHistory, TrimDropsOneEntryBeyondTheLimit) {
  QStringList history{QStringLiteral("e5"), QStringLiteral("e4"), QStringLiteral("e3"), QStringLiteral("e2"),
                      QStringLiteral("e1")};
  TrimHistory(history, 4);
  EXPECT_EQ(history, (QStringList{QStringLiteral("e5"), QStringLiteral("e4"), QStringLiteral("e3"), QStringLiteral("e2")}));
  TrimHistory(history, 4);
  EXPECT_EQ(history.size(), 4);
  // Size 0: each new entry is dropped again at once.
  QStringList none;
  AddToHistory(none, QStringLiteral("x"));
  TrimHistory(none, 0);
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(HistoryItemCaption(3, QStringLiteral("SSH>h:22(ansi,UTF8)")), u"&3 SSH>h:22(ansi,UTF8)");
}

}  // namespace
}  // namespace quill
