// The site book in the window: Connect > Site Book..., `quillmere --site NAME`, and a
// site opened on a page with the site's settings.
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include <string.h>

#include "app/message_box.h"
#include "app/site_book_dialog.h"
#include "app/telnet_form.h"
#include "session/site_crypt_type.h"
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

bool TTelnetForm::ConnectSiteFromCommandLine(const QString& name) {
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
  OpenSite(QuillmereTelnet, loaded.book.Records()[size_t(index)].site);
  PageExtControl1->setTabText(0, QString::fromStdString(loaded.book.Records()[size_t(index)].site.name));
  return true;
}

void TTelnetForm::ConnectSite(const Site& site) {
  TQuillmereTelnet* session = CurrentSession();
  if (session->Connected()) {
    session = NewSessionTab();
    if (!session) return;
  }
  OpenSite(session, site);
  SetActiveCaption(QString::fromStdString(site.name));
}

void TTelnetForm::OpenSite(TQuillmereTelnet* session, const Site& site) {
  siteSlots_[size_t(SlotOf(session))] = true;
  session->SetTermType(site.termType);
  session->WriteLangType(site.lang);
  session->WriteCryptType(SiteCryptType(site.address.protocol));
  session->WriteDoubleByteCursor(site.doubleByteCursor);
  std::string password;
  if (site.address.protocol == SiteProtocol::Ssh && !LoginUser(site).empty())
    password = passwords_.Read(QString::fromStdString(site.name)).value_or(std::string());
  // No stored password: the session's login prompt asks for it, masked.
  session->Connect(QString::fromStdString(site.address.host), site.address.port, LoginUser(site), password);
  explicit_bzero(password.data(), password.size());
}

}  // namespace quill
