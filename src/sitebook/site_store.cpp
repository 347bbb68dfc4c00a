#include "sitebook/site_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>

#include "sites/site_fields.h"

namespace quill {

namespace {

const QString kVersion = QStringLiteral("version");

// A value as the text it was written as: INI reads "a, b" as a list.
std::optional<std::string> Text(const QSettings& file, std::string_view key) {
  const QVariant value = file.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
  if (!value.isValid()) return std::nullopt;
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", ")).toStdString();
  return value.toString().toStdString();
}

// Every key under the current group that is not one of a site's, by its path.
QVariantMap OtherKeys(const QSettings& file) {
  QVariantMap other;
  for (const QString& key : file.allKeys())
    if (!IsSiteFieldKey(key.toStdString())) other.insert(key, file.value(key));
  return other;
}

}  // namespace

SiteStore::SiteStore()
    : path_(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Quillmere/sites.ini")) {}

SiteStore::Loaded SiteStore::Load() const {
  Loaded loaded;
  const auto fail = [&](const QString& why) {
    loaded.book = {};
    loaded.error = QStringLiteral("the site file %1 %2; it was left as it is").arg(QDir::toNativeSeparators(path_), why);
    return loaded;
  };
  if (!QFileInfo::exists(path_)) return loaded;
  QFile probe(path_);
  if (!probe.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot be read (%1)").arg(probe.errorString()));
  const bool empty = probe.size() == 0;
  probe.close();
  QSettings file(path_, QSettings::IniFormat);
  if (file.status() == QSettings::FormatError) return fail(QStringLiteral("is not a valid INI file"));
  if (file.status() == QSettings::AccessError) return fail(QStringLiteral("cannot be read"));
  if (empty) return loaded;
  // Every file this program writes has a version: anything without one is not a site file.
  bool isNumber = false;
  const int version = file.value(kVersion).toString().toInt(&isNumber);
  if (!isNumber || version < 1) return fail(QStringLiteral("has no valid \"version\" key (is it a site file?)"));
  if (version > kSiteFileVersion)
    return fail(QStringLiteral("is of version %1, from a newer QuillmereTelnet (this one reads version %2)")
                    .arg(version)
                    .arg(kSiteFileVersion));

  static const QRegularExpression kSiteGroup(QStringLiteral("^site([1-9][0-9]{0,8})$"));
  std::vector<std::pair<int, QString>> siteGroups;
  for (const QString& group : file.childGroups()) {
    const QRegularExpressionMatch match = kSiteGroup.match(group);
    if (match.hasMatch()) {
      siteGroups.emplace_back(match.captured(1).toInt(), group);
      continue;
    }
    file.beginGroup(group);
    for (const QString& key : file.allKeys()) loaded.book.otherKeys.insert(group + QLatin1Char('/') + key, file.value(key));
    file.endGroup();
  }
  for (const QString& key : file.childKeys())
    if (key != kVersion) loaded.book.otherKeys.insert(key, file.value(key));
  std::sort(siteGroups.begin(), siteGroups.end());
  for (const auto& [number, group] : siteGroups) {
    file.beginGroup(group);
    SiteRecord record;
    try {
      record.site = ReadSiteFields([&](std::string_view key) { return Text(file, key); });
    } catch (const SiteError& error) {
      return fail(QStringLiteral("has a group [%1] that is not a valid site: %2").arg(group, QString::fromStdString(error.what())));
    }
    record.otherKeys = OtherKeys(file);
    file.endGroup();
    if (loaded.book.Find(record.site.name) >= 0)
      return fail(QStringLiteral("names the site '%1' twice").arg(QString::fromStdString(record.site.name)));
    loaded.book.Append(std::move(record));
  }
  return loaded;
}

QString SiteStore::Save(const SiteBook& book) const {
  const QString shown = QDir::toNativeSeparators(path_);
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) return QStringLiteral("cannot make the folder of %1").arg(shown);
  QTemporaryFile temporary(path_ + QStringLiteral(".XXXXXX"));
  if (!temporary.open()) return QStringLiteral("cannot write beside %1 (%2)").arg(shown, temporary.errorString());
  temporary.close();
  {
    QSettings out(temporary.fileName(), QSettings::IniFormat);
    for (auto other = book.otherKeys.cbegin(); other != book.otherKeys.cend(); ++other)
      out.setValue(other.key(), other.value());
    out.setValue(kVersion, QString::number(kSiteFileVersion));
    int number = 0;
    for (const SiteRecord& record : book.Records()) {
      out.beginGroup(QStringLiteral("site%1").arg(++number));
      for (auto other = record.otherKeys.cbegin(); other != record.otherKeys.cend(); ++other)
        out.setValue(other.key(), other.value());
      for (const auto& [key, value] : WriteSiteFields(record.site))
        out.setValue(QString::fromUtf8(key.data(), qsizetype(key.size())), QString::fromStdString(value));
      out.endGroup();
    }
    out.sync();
    if (out.status() != QSettings::NoError) return QStringLiteral("cannot write %1").arg(shown);
  }
  if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path_).constData()) != 0)
    return QStringLiteral("cannot replace %1").arg(shown);
  temporary.setAutoRemove(false);  // it is the file now
  return {};
}

}  // namespace quill
