// The site file: round trip in the book's order, keys it does not know kept, a file it
// cannot read reported and left byte for byte, import clashes.
#include "sitebook/site_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "sitebook/site_transfer.h"

namespace quill {
namespace {

Site MakeSite(std::string name, std::string host) {
  Site site;
  site.name = std::move(name);
  site.address.host = std::move(host);
  return site;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

class SiteStoreTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  QTemporaryDir dir_;
};

TEST_F(SiteStoreTest, SitesComeBackInTheirOrderWithEverySetting) {
  SiteBook book;
  Site first = MakeSite("zeta 站", "z.example");
  first.address = {SiteProtocol::Ssh, "bbs", "::1", 2222};
  first.lang = TLangType::UTF8;
  first.postLogin = u"\x1b[D\r看板, a=b; \"q\"";
  first.note = "a, b; #c";
  first.reconnect = true;
  book.Add(first, false);
  for (int i = 2; i <= 11; ++i) book.Add(MakeSite(QStringLiteral("site %1").arg(i).toStdString(), "h"), false);
  const SiteStore store(Path("sub/dir/sites.ini"));
  ASSERT_EQ(store.Save(book), QString());

  const SiteStore::Loaded loaded = store.Load();
  ASSERT_EQ(loaded.error, QString());
  ASSERT_EQ(loaded.book.Records().size(), 11u);
  EXPECT_EQ(loaded.book.Records()[0].site, first);
  for (size_t i = 1; i < 11; ++i)  // site10 and site11 after site9, not after site1
    EXPECT_EQ(loaded.book.Records()[i].site.name, QStringLiteral("site %1").arg(i + 1).toStdString());
  EXPECT_EQ(QSettings(store.Path(), QSettings::IniFormat).value("version").toString(), "1");
  EXPECT_EQ(QDir(Path("sub/dir")).entryList(QDir::Files), QStringList{"sites.ini"}) << "no temporary file left";
}

TEST_F(SiteStoreTest, KeysItDoesNotKnowAreKeptOnSave) {
  Write(Path("sites.ini"),
        "[General]\nversion=1\ntheme=dark\n"
        "[site1]\nname=ptt\naddress=telnet://ptt.cc\nfuture-key=kept value\n"
        "[window]\nwidth=800\n");
  const SiteStore store(Path("sites.ini"));
  SiteStore::Loaded loaded = store.Load();
  ASSERT_EQ(loaded.error, QString());
  loaded.book.Add(MakeSite("new", "n.example"), false);
  Site changed = loaded.book.Records()[0].site;
  changed.note = "changed";
  loaded.book.Add(changed, true);
  ASSERT_EQ(store.Save(loaded.book), QString());

  QSettings saved(store.Path(), QSettings::IniFormat);
  EXPECT_EQ(saved.value("theme").toString(), "dark");
  EXPECT_EQ(saved.value("window/width").toString(), "800");
  EXPECT_EQ(saved.value("site1/future-key").toString(), "kept value");
  EXPECT_EQ(saved.value("site1/note").toString(), "changed");
  EXPECT_EQ(saved.value("site2/name").toString(), "new");
  EXPECT_FALSE(saved.contains("site2/future-key"));
}

TEST_F(SiteStoreTest, AFileItCannotReadIsReportedAndLeftByteForByte) {
  const struct {
    const char* name;
    QByteArray bytes;
    const char* says;
  } cases[] = {
      {"not INI", "[site1\nname=x\n", "is not a valid INI file"},
      {"binary junk", QByteArray("\x00\xff\xfe garbage\x01", 12), "has no valid \"version\" key"},
      {"no version", "[site1]\nname=x\naddress=telnet://h\n", "has no valid \"version\" key"},
      {"a newer version", "[General]\nversion=2\n[site1]\nname=x\naddress=telnet://h\nnew=1\n",
       "is of version 2, from a newer QuillmereTelnet"},
      {"a bad address", "[General]\nversion=1\n[site1]\nname=x\naddress=ftp://h\n",
       "has a group [site1] that is not a valid site: the address 'ftp://h' does not start"},
      {"a site without a name", "[General]\nversion=1\n[site3]\naddress=telnet://h\n",
       "has a group [site3] that is not a valid site: a site has no name"},
      {"one name twice", "[General]\nversion=1\n[site1]\nname=PTT\naddress=telnet://a\n[site2]\nname=ptt\naddress=telnet://b\n",
       "names the site 'ptt' twice"},
  };
  for (const auto& c : cases) {
    const QString path = Path("sites.ini");
    Write(path, c.bytes);
    const SiteStore::Loaded loaded = SiteStore(path).Load();
    EXPECT_TRUE(loaded.error.startsWith("the site file " + path + " ")) << c.name << ": " << loaded.error.toStdString();
    EXPECT_TRUE(loaded.error.contains(QString::fromUtf8(c.says))) << c.name << ": " << loaded.error.toStdString();
    EXPECT_TRUE(loaded.error.endsWith("; it was left as it is")) << c.name;
    EXPECT_TRUE(loaded.book.Records().empty()) << c.name;
    EXPECT_EQ(Bytes(path), c.bytes) << c.name;
  }
  const SiteStore::Loaded folder = SiteStore(dir_.path()).Load();
  EXPECT_TRUE(folder.error.contains("cannot be read")) << folder.error.toStdString();
  EXPECT_EQ(SiteStore(Path("missing.ini")).Load().error, QString()) << "a missing file is an empty book";
}

TEST_F(SiteStoreTest, ImportBringsNothingInOnAClashUnlessReplacing) {
  SiteBook other;
  other.Add(MakeSite("Ptt", "new.ptt"), false);
  other.Add(MakeSite("fresh", "fresh.example"), false);
  ASSERT_EQ(ExportSites(other, Path("export.ini")), QString());

  SiteBook book;
  book.Add(MakeSite("ptt", "old.ptt"), false);
  book.Add(MakeSite("mine", "mine.example"), false);
  ImportResult result = ImportSites(book, Path("export.ini"), false);
  EXPECT_EQ(result.clashes, QStringList{"Ptt"});
  EXPECT_EQ(result.added, 0);
  ASSERT_EQ(book.Records().size(), 2u);
  EXPECT_EQ(book.Records()[0].site.address.host, "old.ptt");

  result = ImportSites(book, Path("export.ini"), true);
  EXPECT_EQ(result.added, 1);
  EXPECT_EQ(result.replaced, 1);
  ASSERT_EQ(book.Records().size(), 3u);
  EXPECT_EQ(book.Records()[0].site.address.host, "new.ptt") << "replaced in its place";
  EXPECT_EQ(book.Records()[2].site.name, "fresh");

  Write(Path("bad.ini"), "[site1\n");
  result = ImportSites(book, Path("bad.ini"), true);
  EXPECT_TRUE(result.error.contains("is not a valid INI file"));
  EXPECT_EQ(book.Records().size(), 3u);
}

}  // namespace
}  // namespace quill
