// The site book in the window: Connect > Site Book..., `quillmere --site NAME`, and a
// site opened on a page with the site's settings.
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>

#include <string.h>

#include "app/message_box.h"
#include "app/site_book_dialog.h"
#include "app/site_tab.h"
#include "app/telnet_form.h"
#include "sites/site_address.h"
#include "view/picture_preview.h"
#include "view/quillmere_telnet.h"

namespace quill {

SiteStore TTelnetForm::Sites() const {
  return SiteStore(QFileInfo(store_.FilePath()).absoluteDir().filePath(QStringLiteral("sites.ini")));
}

void TTelnetForm::miConnectSiteBookClick() {
  SiteBookDialog dialog(this, Sites(), passwords_);
  if (!dialog.LoadError().isEmpty())
    ShowMessageBox(this, QMessageBox::Warning, QStringLiteral("Site Book"), dialog.LoadError());
  if (dialog.exec() == QDialog::Accepted) ConnectSite(dialog.Chosen());
}

bool TTelnetForm::ConnectSiteFromCommandLine(const QString& name, bool newPage) {
  const SiteStore::Loaded loaded = Sites().Load();
  const int index = loaded.error.isEmpty() ? loaded.book.Find(name.toStdString()) : -1;
  if (index < 0) {
    const QString why = !loaded.error.isEmpty()
                            ? loaded.error
                            : QStringLiteral("No site called '%1' in the site book %2.")
                                  .arg(VisibleMessage(name), QDir::toNativeSeparators(Sites().Path()));
    ShowMessageBox(this, QMessageBox::Warning, QStringLiteral("QuillmereTelnet"), why);
    return false;
  }
  const Site& site = loaded.book.Records()[size_t(index)].site;
  if (newPage) {
    ConnectSite(site);
    return true;
  }
  DropWelcomeHint();
  OpenSite(QuillmereTelnet, site);
  PageExtControl1->setTabText(0, QString::fromStdString(site.name));
  return true;
}

// Each on a page of its own, the next opened once the page before holds its connection:
// a page still connecting counts as free and would be taken again.
void TTelnetForm::ConnectSitesFromCommandLine(const QStringList& names) {
  if (names.isEmpty() || !ConnectSiteFromCommandLine(names.front())) return;
  auto* timer = new QTimer(this);
  timer->setInterval(20);
  connect(timer, &QTimer::timeout, this, [this, timer, rest = names.mid(1)]() mutable {
    if (rest.isEmpty()) {
      timer->deleteLater();
      return;
    }
    if (PageBusy(CurrentSession()) && !ConnectSiteFromCommandLine(rest.takeFirst(), true)) rest.clear();
  });
  timer->start();
}

void TTelnetForm::ConnectSite(const Site& site) {
  TQuillmereTelnet* session = CurrentSession();
  if (PageBusy(session)) {
    session = NewSessionTab();
    if (!session) return;
  }
  OpenSite(session, site);
  SetActiveCaption(QString::fromStdString(site.name));
}

void TTelnetForm::OpenLinkedSite(TQuillmereTelnet* sender, const QString& url) {
  // Checked before a page is taken for it.
  try {
    ParseSiteAddress(url.toStdString());
  } catch (const SiteError& e) {
    ShowMessageBox(sender, QMessageBox::Warning, QStringLiteral("Open Link"), VisibleMessage(QString::fromUtf8(e.what())));
    return;
  }
  if (TQuillmereTelnet* session = NewSessionTab()) OpenAddress(session, url);
}

bool TTelnetForm::OpenAddress(TQuillmereTelnet* session, const QString& url) {
  Site site;
  try {
    site.address = ParseSiteAddress(url.toStdString());
  } catch (const SiteError& e) {
    ShowMessageBox(session, QMessageBox::Warning, QStringLiteral("Open"), VisibleMessage(QString::fromUtf8(e.what())));
    return false;
  }
  site.name = site.address.host;
  OpenSite(session, site);
  SetActiveCaption(QString::fromStdString(site.name));
  return true;
}

void TTelnetForm::OpenSite(TQuillmereTelnet* session, const Site& site) {
  std::optional<std::u16string> password;
  if (!LoginUser(site).empty()) {
    if (std::optional<std::string> stored = passwords_.Read(QString::fromStdString(site.name))) {
      password = QString::fromUtf8(stored->data(), qsizetype(stored->size())).toStdU16String();
      explicit_bzero(stored->data(), stored->size());
    }
  }
  // No stored password: the runner asks for it when a login needs it, masked.
  session->Preview().SetSiteAllows(site.preview);
  std::unique_ptr<SiteTab>& tab = siteTabs_[size_t(SlotOf(session))];
  tab = std::make_unique<SiteTab>(*session, site, std::move(password));
  ApplyDefaultProxy(session);  // a site's own proxy replaces it
  if (site.proxy && !site.proxy->user.empty()) {
    if (std::optional<std::string> stored = passwords_.Read(QString::fromStdString(ProxyKeyringName(*site.proxy))))
      tab->Runner().SetProxyPassword(std::move(*stored));
  }
  ApplyBrowseSettings(session, &site);
  tab->Start();
}

}  // namespace quill
