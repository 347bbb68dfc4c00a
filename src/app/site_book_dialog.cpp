#include "app/site_book_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/message_box.h"
#include "app/site_edit_dialog.h"
#include "app/site_passwords.h"
#include "sitebook/site_transfer.h"
#include "sites/site_address.h"

namespace quill {

namespace {

const QString kTitle = QStringLiteral("Site Book");

QString Text(const std::string& value) { return QString::fromStdString(value); }

QString ItemText(const Site& site) {
  QString text = Text(site.name) + QStringLiteral("    ") + Text(FormatSiteAddress(site.address));
  if (!site.note.empty()) text += QStringLiteral("    ") + Text(site.note);
  return VisibleMessage(text);
}

// The site's name with " (2)", " (3)", ... : the first one the book does not have.
std::string CopyName(const SiteBook& book, const std::string& name) {
  for (int n = 2;; ++n) {
    std::string candidate = name + " (" + std::to_string(n) + ")";
    if (book.Find(candidate) < 0) return candidate;
  }
}

bool Ask(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, kTitle, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace

SiteBookDialog::SiteBookDialog(QWidget* parent, SiteStore store, SitePasswords& passwords)
    : QDialog(parent), store_(std::move(store)), passwords_(passwords) {
  setObjectName(QStringLiteral("SiteBookDialog"));
  setWindowTitle(kTitle);
  edtFilter = new QLineEdit(this);
  edtFilter->setObjectName(QStringLiteral("filter"));
  edtFilter->setPlaceholderText(QStringLiteral("name, address or note"));
  auto* filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
  filterLabel->setBuddy(edtFilter);
  lstSites = new QListWidget(this);
  lstSites->setObjectName(QStringLiteral("sites"));
  lstSites->setMinimumSize(420, 260);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("status"));
  lblStatus->setWordWrap(true);

  auto* buttons = new QVBoxLayout;
  auto button = [this, buttons](const QString& caption, auto command) {
    auto* pushButton = new QPushButton(caption, this);
    connect(pushButton, &QPushButton::clicked, this, command);
    buttons->addWidget(pushButton);
    return pushButton;
  };
  btnConnect = button(QStringLiteral("&Connect"), &SiteBookDialog::ConnectSite);
  btnConnect->setDefault(true);
  button(QStringLiteral("&Add..."), &SiteBookDialog::AddSite);
  button(QStringLiteral("&Edit..."), &SiteBookDialog::EditSite);
  button(QStringLiteral("Du&plicate..."), &SiteBookDialog::DuplicateSite);
  button(QStringLiteral("&Delete"), &SiteBookDialog::DeleteSite);
  button(QStringLiteral("Move &Up"), [this] { MoveSite(-1); });
  button(QStringLiteral("Move Do&wn"), [this] { MoveSite(1); });
  button(QStringLiteral("&Import..."), [this] {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Import Sites"), {},
                                                      QStringLiteral("Site books (*.ini);;All files (*)"));
    if (!file.isEmpty()) ImportFrom(file);
  });
  button(QStringLiteral("E&xport..."), [this] {
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Export Sites"), QStringLiteral("sites.ini"),
                                                      QStringLiteral("Site books (*.ini);;All files (*)"));
    if (!file.isEmpty()) ExportTo(file);
  });
  buttons->addStretch();
  button(QStringLiteral("Close"), &QDialog::reject);

  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(edtFilter);
  auto* listColumn = new QVBoxLayout;
  listColumn->addLayout(filterRow);
  listColumn->addWidget(lstSites);
  listColumn->addWidget(lblStatus);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(listColumn);
  layout->addLayout(buttons);

  connect(edtFilter, &QLineEdit::textChanged, this, &SiteBookDialog::ApplyFilter);
  connect(lstSites, &QListWidget::itemDoubleClicked, this, &SiteBookDialog::ConnectSite);

  SiteStore::Loaded loaded = store_.Load();
  book_ = std::move(loaded.book);
  loadError_ = loaded.error;
  if (!loadError_.isEmpty())
    lblStatus->setText(loadError_ + QStringLiteral("\nThe file is left as it is until you save a change here."));
  Refill(0);
  edtFilter->setFocus();
}

int SiteBookDialog::CurrentIndex() const {
  const QListWidgetItem* item = lstSites->currentItem();
  return item && !item->isHidden() ? item->data(Qt::UserRole).toInt() : -1;
}

void SiteBookDialog::Refill(int currentIndex) {
  lstSites->clear();
  for (const SiteRecord& record : book_.Records()) {
    auto* item = new QListWidgetItem(ItemText(record.site), lstSites);
    item->setData(Qt::UserRole, lstSites->count() - 1);
  }
  if (currentIndex >= 0 && currentIndex < lstSites->count()) lstSites->setCurrentRow(currentIndex);
  ApplyFilter();
}

void SiteBookDialog::ApplyFilter() {
  const QString filter = edtFilter->text().trimmed();
  QListWidgetItem* firstShown = nullptr;
  for (int row = 0; row < lstSites->count(); ++row) {
    QListWidgetItem* item = lstSites->item(row);
    const Site& site = book_.Records()[size_t(row)].site;
    const bool shown = filter.isEmpty() || Text(site.name).contains(filter, Qt::CaseInsensitive) ||
                       Text(FormatSiteAddress(site.address)).contains(filter, Qt::CaseInsensitive) ||
                       Text(site.note).contains(filter, Qt::CaseInsensitive);
    item->setHidden(!shown);
    if (shown && !firstShown) firstShown = item;
  }
  if (CurrentIndex() < 0 && firstShown) lstSites->setCurrentItem(firstShown);
}

void SiteBookDialog::Warn(const QString& text) { ShowMessageBox(this, QMessageBox::Warning, kTitle, text); }

bool SiteBookDialog::Commit(const SiteBook& book, int currentIndex) {
  if (!loadError_.isEmpty()) {
    if (!Ask(this, QStringLiteral("%1 could not be read. Save the sites listed here in its place? What the file "
                                  "holds now is lost.")
                       .arg(store_.Path())))
      return false;
  }
  if (const QString error = store_.Save(book); !error.isEmpty()) {
    Warn(error);
    return false;
  }
  loadError_.clear();
  lblStatus->clear();
  book_ = book;
  Refill(currentIndex);
  return true;
}

void SiteBookDialog::RunForm(const QString& title, const Site& site, int replaceAt, int insertAt) {
  const bool stored = replaceAt >= 0 && passwords_.Stored(Text(site.name));
  auto place = [this, replaceAt, insertAt](const Site& edited) {
    SiteBook book = book_;
    if (replaceAt >= 0) {
      book.Replace(size_t(replaceAt), edited);
    } else {
      book.Add(edited, false);
      book.Move(book.Records().size() - 1, size_t(insertAt));
    }
    return book;
  };
  SiteEditDialog form(this, title, site, stored, [&place](const Site& edited) {
    try {
      place(edited);
    } catch (const SiteError& error) {
      return QString::fromStdString(error.what());
    }
    return QString();
  });
  if (form.exec() != QDialog::Accepted) return;
  const Site& edited = form.Result();
  if (!Commit(place(edited), replaceAt >= 0 ? replaceAt : insertAt)) return;
  const QString name = Text(edited.name);
  if (stored && Text(site.name) != name) passwords_.Move(Text(site.name), name);
  if (form.ForgetPassword()) passwords_.Remove(name);
  if (const QString password = form.NewPassword(); !password.isEmpty()) passwords_.Store(name, password.toStdString());
  if (const QString password = form.edtProxyPassword->text(); !password.isEmpty())
    passwords_.Store(Text(ProxyKeyringName(*edited.proxy)), password.toStdString());
}

void SiteBookDialog::AddSite() {
  Site site;
  RunForm(QStringLiteral("Add Site"), site, -1, int(book_.Records().size()));
}

void SiteBookDialog::EditSite() {
  const int index = CurrentIndex();
  if (index >= 0) RunForm(QStringLiteral("Edit Site"), book_.Records()[size_t(index)].site, index, -1);
}

void SiteBookDialog::DuplicateSite() {
  const int index = CurrentIndex();
  if (index < 0) return;
  Site copy = book_.Records()[size_t(index)].site;
  copy.name = CopyName(book_, copy.name);
  RunForm(QStringLiteral("Duplicate Site"), copy, -1, index + 1);
}

void SiteBookDialog::DeleteSite() {
  const int index = CurrentIndex();
  if (index < 0) return;
  const QString name = Text(book_.Records()[size_t(index)].site.name);
  if (!Ask(this, QStringLiteral("Delete the site '%1' and its stored password?").arg(VisibleMessage(name)))) return;
  SiteBook book = book_;
  book.Remove(name.toStdString());
  if (Commit(book, std::min(index, int(book.Records().size()) - 1))) passwords_.Remove(name);
}

void SiteBookDialog::MoveSite(int step) {
  const int index = CurrentIndex();
  const int to = index + step;
  if (index < 0 || to < 0 || to >= int(book_.Records().size())) return;
  SiteBook book = book_;
  book.Move(size_t(index), size_t(to));
  Commit(book, to);
}

void SiteBookDialog::ImportFrom(const QString& file) {
  SiteBook book = book_;
  ImportResult result = ImportSites(book, file, false);
  if (!result.error.isEmpty()) {
    Warn(result.error);
    return;
  }
  if (!result.clashes.isEmpty()) {
    if (!Ask(this, QStringLiteral("The book has these sites already: %1. Replace them with the file's?")
                       .arg(VisibleMessage(result.clashes.join(QStringLiteral(", "))))))
      return;
    book = book_;
    result = ImportSites(book, file, true);
  }
  if (Commit(book, CurrentIndex()))
    lblStatus->setText(QStringLiteral("Imported %1 site(s), replaced %2.").arg(result.added).arg(result.replaced));
}

void SiteBookDialog::ExportTo(const QString& file) {
  if (const QString error = ExportSites(book_, file); !error.isEmpty()) Warn(error);
  else lblStatus->setText(QStringLiteral("Exported %1 site(s) to %2.").arg(book_.Records().size()).arg(file));
}

void SiteBookDialog::ConnectSite() {
  const int index = CurrentIndex();
  if (index < 0) return;
  chosen_ = book_.Records()[size_t(index)].site;
  accept();
}

}  // namespace quill
