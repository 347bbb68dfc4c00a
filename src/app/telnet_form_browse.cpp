// Mouse browsing and the reader lists in the window: Terminal > Mouse Browsing (saved,
// and per site in the site book), Edit > Reader Lists... (per site, else for the other
// pages in the settings).
#include <QAction>
#include <QMenu>

#include "app/browse_settings.h"
#include "app/message_box.h"
#include "app/reader_lists_dialog.h"
#include "app/site_tab.h"
#include "app/telnet_form.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

QAction* ActionNamed(QMenu* menu, const QString& name) {
  for (QAction* action : menu->actions())
    if (action->objectName() == name) return action;
  return nullptr;
}

std::shared_ptr<const ReaderLists> ListsOf(const std::u16string& dimIds, const std::u16string& highlights) {
  try {
    return std::make_shared<ReaderLists>(ReaderLists::Parse(dimIds, highlights));
  } catch (const ReaderListError&) {
    return nullptr;  // an edited settings file: no lists rather than no page
  }
}

}  // namespace

// The first page's session is not kept among the slots.
TQuillmereTelnet* TTelnetForm::PageSession(int slot) const { return slot == 0 ? QuillmereTelnet : FSessions[size_t(slot)]; }

void TTelnetForm::CreateBrowseMenuItems() {
  MouseBrowsing1 = new QAction(QStringLiteral("&Mouse Browsing"), this);
  MouseBrowsing1->setObjectName(QStringLiteral("MouseBrowsing1"));
  MouseBrowsing1->setCheckable(true);
  miTerm->insertAction(ActionNamed(miTerm, QStringLiteral("miTermZoomLine")), MouseBrowsing1);
  connect(MouseBrowsing1, &QAction::triggered, this, [this](bool on) {
    mouseBrowsing_ = on;
    CurrentSession()->WriteMouseBrowsing(on);
    SaveMouseBrowsing(store_.FilePath(), on);
  });
  ReaderLists1 = new QAction(QStringLiteral("&Reader Lists..."), this);
  ReaderLists1->setObjectName(QStringLiteral("ReaderLists1"));
  miEdit->insertAction(ActionNamed(miEdit, QStringLiteral("miEditLine")), ReaderLists1);
  connect(ReaderLists1, &QAction::triggered, this, &TTelnetForm::EditReaderLists);
}

void TTelnetForm::LoadBrowseSettings() {
  const BrowseSettings stored = quill::LoadBrowseSettings(store_.FilePath());
  mouseBrowsing_ = stored.mouseBrowsing;
  readerLists_ = ListsOf(stored.dimIds.toStdU16String(), stored.highlights.toStdU16String());
  for (int slot = 0; slot <= kExtraSlots; ++slot)
    if (TQuillmereTelnet* session = PageSession(slot); session && !SiteTabOf(session))
      ApplyBrowseSettings(session, nullptr);
  MouseBrowsing1->setChecked(CurrentSession()->MouseBrowsing());
}

void TTelnetForm::ApplyBrowseSettings(TQuillmereTelnet* session, const Site* site) {
  session->WriteMouseBrowsing(mouseBrowsing_ || (site && site->mouse));
  session->SetReaderLists(site ? ListsOf(site->dimIds, site->highlights) : readerLists_);
}

void TTelnetForm::EditReaderLists() {
  TQuillmereTelnet* session = CurrentSession();
  const SiteTab* tab = SiteTabOf(session);
  if (!tab) {
    const BrowseSettings stored = quill::LoadBrowseSettings(store_.FilePath());
    ReaderListsDialog dialog(this, QStringLiteral("every page not opened from the site book"), stored.dimIds,
                             stored.highlights);
    if (dialog.exec() != QDialog::Accepted) return;
    SaveReaderLists(store_.FilePath(), dialog.DimIds(), dialog.Highlights());
    readerLists_ = dialog.Lists();
    for (int slot = 0; slot <= kExtraSlots; ++slot)
      if (TQuillmereTelnet* page = PageSession(slot); page && !SiteTabOf(page)) page->SetReaderLists(readerLists_);
    return;
  }
  const Site& site = tab->GetSite();
  ReaderListsDialog dialog(this, QStringLiteral("the site '%1'").arg(QString::fromStdString(site.name)),
                           QString::fromStdU16String(site.dimIds), QString::fromStdU16String(site.highlights));
  if (dialog.exec() != QDialog::Accepted) return;
  SiteStore::Loaded loaded = Sites().Load();
  const int index = loaded.error.isEmpty() ? loaded.book.Find(site.name) : -1;
  QString error = !loaded.error.isEmpty() ? loaded.error
                  : index < 0 ? QStringLiteral("The site '%1' is no longer in the site book.")
                                    .arg(VisibleMessage(QString::fromStdString(site.name)))
                              : QString();
  if (error.isEmpty()) {
    Site changed = loaded.book.Records()[size_t(index)].site;
    changed.dimIds = dialog.DimIds().toStdU16String();
    changed.highlights = dialog.Highlights().toStdU16String();
    loaded.book.Replace(size_t(index), changed);
    error = Sites().Save(loaded.book);
  }
  if (!error.isEmpty()) ShowMessageBox(this, QMessageBox::Warning, QStringLiteral("Reader Lists"), error);
  session->SetReaderLists(dialog.Lists());  // this page shows them either way
}

}  // namespace quill
