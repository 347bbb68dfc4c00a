// The settings file: the Chinese value names, what start-up reads, what is written.
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/settings_store.h"

namespace quill {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  QString Path() const { return folder_.filePath(QStringLiteral("QuillmereTelnet.ini")); }
  void Put(std::initializer_list<std::pair<const char*, QVariant>> values) const {
    QSettings raw(Path(), QSettings::IniFormat);
    for (const auto& [name, value] : values) raw.setValue(QString::fromUtf8(name), value);
  }
  QVariant Get(const char* name) const { return QSettings(Path(), QSettings::IniFormat).value(QString::fromUtf8(name)); }
  QStringList Names() const { return QSettings(Path(), QSettings::IniFormat).allKeys(); }

  QTemporaryDir folder_;
};

TEST_F(SettingsStoreTest, FirstStartWritesTheHistorySizeAndNothingElse) {
  const StoredSettings s = SettingsStore(Path()).Load();
  EXPECT_EQ(s.historyCount, 4);
  EXPECT_TRUE(s.hosts.isEmpty());
  EXPECT_FALSE(s.top || s.left || s.caretStyle || s.fontSize || s.fontCharset);
  EXPECT_TRUE(s.fontName.isEmpty());
  EXPECT_TRUE(s.logFile.isEmpty());
  EXPECT_EQ(Names(), QStringList{"歷史數目"});
  EXPECT_EQ(Get("歷史數目"), QVariant(QStringLiteral("4")));
}

TEST_F(SettingsStoreTest, HistorySizeDecidesWhichEntriesAreRead) {
  struct Case {
    const char* size;
    int count;
    QStringList hosts;
    bool repaired;
  };
  const Case cases[] = {
      {"2", 2, {"Telnet>one:23(ansi,Big5)", "SSH>two:22(ansi,UTF8)"}, false},
      {" 3", 3, {"Telnet>one:23(ansi,Big5)", "SSH>two:22(ansi,UTF8)", "Telnet>three:23(vt100,GB)"}, false},
      {"0", 0, {}, false},
      {"-3", 0, {}, false},  // a negative size keeps nothing and is left as it is
      {"four", 4, {}, true},  // not a number: repaired, and no entry read
      {"", 4, {}, true},
  };
  for (const Case& c : cases) {
    QFile::remove(Path());
    Put({{"歷史數目", QString::fromUtf8(c.size)},
         {"主機地址1", QStringLiteral("  Telnet>one:23(ansi,Big5)\t")},
         {"主機地址2", QStringLiteral("SSH>two:22(ansi,UTF8)")},
         {"主機地址3", QStringLiteral("Telnet>three:23(vt100,GB)")}});
    const StoredSettings s = SettingsStore(Path()).Load();
    EXPECT_EQ(s.historyCount, c.count) << c.size;
    EXPECT_EQ(s.hosts, c.hosts) << c.size;
    EXPECT_EQ(Get("歷史數目").toString(), c.repaired ? QStringLiteral("4") : QString::fromUtf8(c.size)) << c.size;
    EXPECT_EQ(Get("主機地址3").toString(), u"Telnet>three:23(vt100,GB)");
  }
}

// Values an edited or damaged file may hold: start-up reads them in bounded time and
// brings the sizes into the range the window can use, leaving the file as it is.
TEST_F(SettingsStoreTest, HostileSizesAreBroughtIntoRange) {
  struct Case {
    const char* history;
    int count;  // entries read: at most the nine the Connect menu has access keys for
    const char* font;
    std::optional<int32_t> points;
  };
  const Case cases[] = {
      {"10000000", 9, "20000", 72},  // once a slow start, and a crash at every start
      {"0x7FFFFFFE", 9, "2000", 72},
      {"10", 9, "73", 72},
      {"9", 9, "72", 72},
      {"1", 1, "6", 6},
      {"-2147483648", 0, "5", 6},
      {"4", 4, "0", std::nullopt},  // no size: the design font's stays
      {"4", 4, "-2147483648", std::nullopt},
      {"2147483647", 9, "14", 14},  // once a start that never ended
  };
  for (const Case& c : cases) {
    QFile::remove(Path());
    QSettings raw(Path(), QSettings::IniFormat);
    raw.setValue(QStringLiteral("歷史數目"), QString::fromUtf8(c.history));
    raw.setValue(QStringLiteral("字體大小"), QString::fromUtf8(c.font));
    for (int i = 1; i <= 12; ++i) raw.setValue(QStringLiteral("主機地址") + QString::number(i), QStringLiteral("Telnet>h%1:23(ansi,Big5)").arg(i));
    raw.sync();
    const StoredSettings s = SettingsStore(Path()).Load();
    EXPECT_EQ(s.historyCount, c.count) << c.history;
    EXPECT_EQ(s.hosts.size(), c.count) << c.history;
    EXPECT_EQ(s.fontSize, c.points) << c.font;
    EXPECT_EQ(Get("歷史數目").toString(), QString::fromUtf8(c.history));
    EXPECT_EQ(Get("字體大小").toString(), QString::fromUtf8(c.font));
  }
}

TEST_F(SettingsStoreTest, EmptyAndNonTextEntriesAreSkipped) {
  Put({{"歷史數目", QStringLiteral("4")},
       {"主機地址1", QStringLiteral("   ")},
       {"主機地址2", QStringLiteral("SSH>two:22(ansi,UTF8)")},
       {"主機地址3", QStringList{QStringLiteral("Telnet>a:23(ansi"), QStringLiteral("Big5)")}},
       {"主機地址4", QStringLiteral("Telnet>four:23(ansi,Big5)")}});
  EXPECT_EQ(SettingsStore(Path()).Load().hosts, (QStringList{"SSH>two:22(ansi,UTF8)", "Telnet>four:23(ansi,Big5)"}));
}

TEST_F(SettingsStoreTest, CaretFontPositionAndLogFile) {
  struct Case {
    const char* caret;
    std::optional<TCaretStyle> style;
  };
  for (const Case& c : {Case{"線狀", TCaretStyle::csLine}, Case{"塊狀", TCaretStyle::csBlock}, Case{"block", std::nullopt},
                        Case{" 塊狀", std::nullopt}}) {
    Put({{"終端光標", QString::fromUtf8(c.caret)}});
    EXPECT_EQ(SettingsStore(Path()).Load().caretStyle, c.style) << c.caret;
  }
  for (const auto& [text, on] : std::initializer_list<std::pair<const char*, std::optional<bool>>>{
           {"1", true}, {"0", false}, {"2", std::nullopt}, {"on", std::nullopt}}) {
    Put({{"雙位元游標", QString::fromUtf8(text)}});
    EXPECT_EQ(SettingsStore(Path()).Load().doubleByteCursor, on) << text;
  }
  Put({{"視窗位置“上”", QStringLiteral("120")}, {"視窗位置“左”", QStringLiteral("x")}, {"字體", QStringLiteral("細明體")},
       {"字體大小", QStringLiteral("14")}, {"字符集", QStringLiteral("392")}, {"日誌文件", QStringLiteral(" /tmp/a b/s.LOG ")}});
  const StoredSettings s = SettingsStore(Path()).Load();
  EXPECT_EQ(s.top, 120);
  EXPECT_FALSE(s.left);
  EXPECT_EQ(s.fontName, u"細明體");
  EXPECT_EQ(s.fontSize, 14);
  EXPECT_EQ(s.fontCharset, 136);  // the low 8 bits
  EXPECT_EQ(s.logFile, u"/tmp/a b/s.LOG");
  for (const auto& [text, key] : std::initializer_list<std::pair<const char*, std::optional<char16_t>>>{
           {"\\x15", u'\x15'}, {"\\e", u'\x1b'}, {"*", u'*'}, {"\\x1", std::nullopt}, {"ab", std::nullopt}, {"", std::nullopt}}) {
    Put({{"色彩跳脫鍵", QString::fromUtf8(text)}});
    EXPECT_EQ(SettingsStore(Path()).Load().colourEscapeKey, key) << text;
  }
}

TEST_F(SettingsStoreTest, WritesUnderTheChineseNames) {
  Put({{"主機地址3", QStringLiteral("Telnet>kept:23(ansi,Big5)")}, {"主機地址4", QStringLiteral("Telnet>kept4:23(ansi,Big5)")}});
  const SettingsStore store(Path());
  store.SaveWindowAndHistory(-20, 300, {"SSH>a:22(ansi,UTF8)", "Telnet>b:23(ansi,Big5)", "Telnet>c:23(ansi,GB)"});
  EXPECT_EQ(Get("視窗位置“上”"), QVariant(QStringLiteral("-20")));
  EXPECT_EQ(Get("視窗位置“左”"), QVariant(QStringLiteral("300")));
  EXPECT_EQ(Get("主機地址1"), QVariant(QStringLiteral("SSH>a:22(ansi,UTF8)")));
  EXPECT_EQ(Get("主機地址2"), QVariant(QStringLiteral("Telnet>b:23(ansi,Big5)")));
  EXPECT_EQ(Get("主機地址3"), QVariant(QStringLiteral("Telnet>c:23(ansi,GB)")));
  EXPECT_EQ(Get("主機地址4"), QVariant(QStringLiteral("Telnet>kept4:23(ansi,Big5)")));
  EXPECT_FALSE(Names().contains(u"歷史數目"));  // the size is written only by its repair

  store.SaveCaretStyle(TCaretStyle::csBlock);
  EXPECT_EQ(Get("終端光標"), QVariant(QStringLiteral("塊狀")));
  store.SaveCaretStyle(TCaretStyle::csLine);
  EXPECT_EQ(Get("終端光標"), QVariant(QStringLiteral("線狀")));
  store.SaveDoubleByteCursor(true);
  EXPECT_EQ(Get("雙位元游標"), QVariant(QStringLiteral("1")));
  store.SaveFont(QStringLiteral("標楷體"), 12, 136);
  EXPECT_EQ(Get("字體"), QVariant(QStringLiteral("標楷體")));
  EXPECT_EQ(Get("字體大小"), QVariant(QStringLiteral("12")));
  EXPECT_EQ(Get("字符集"), QVariant(QStringLiteral("136")));
  store.SaveLogFile(QStringLiteral("/home/u/文件/bbs.LOG"));
  EXPECT_EQ(Get("日誌文件"), QVariant(QStringLiteral("/home/u/文件/bbs.LOG")));

  // Everything written reads back.
  Put({{"歷史數目", QStringLiteral("4")}});
  const StoredSettings s = store.Load();
  EXPECT_EQ(s.hosts.size(), 4);
  EXPECT_EQ(s.top, -20);
  EXPECT_EQ(s.caretStyle, TCaretStyle::csLine);
  EXPECT_EQ(s.fontName, u"標楷體");
}

TEST_F(SettingsStoreTest, LivesUnderTheUsersConfigFolder) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", folder_.path().toUtf8());
  EXPECT_EQ(SettingsStore().FilePath(), folder_.filePath(QStringLiteral("Quillmere/QuillmereTelnet.ini")));
  if (saved.isEmpty())
    qunsetenv("XDG_CONFIG_HOME");
  else
    qputenv("XDG_CONFIG_HOME", saved);
}

}  // namespace
}  // namespace quill
