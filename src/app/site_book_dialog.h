#pragma once
// Connect > Site Book...: the sites of sites.ini in the reader's order, filtered as the
// reader types; add, edit, duplicate, delete, move, import and export; Enter or a
// double-click picks the site to connect. Each change is saved at once. A book that
// could not be read is reported, shown empty and left as it is until the reader agrees
// to replace it.
#include <QDialog>
#include <QString>
#include <optional>

#include "sitebook/site_book.h"
#include "sitebook/site_store.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quill {

class SitePasswords;

class SiteBookDialog : public QDialog {
  Q_OBJECT

 public:
  SiteBookDialog(QWidget* parent, SiteStore store, SitePasswords& passwords);

  // Why the book could not be read (empty when it was); also shown in the dialog.
  const QString& LoadError() const { return loadError_; }
  const SiteBook& Book() const { return book_; }
  // After Accepted: the site to connect.
  const Site& Chosen() const { return chosen_; }

  // The commands of the buttons (Import and Export after their file dialogs).
  void AddSite();
  void EditSite();
  void DuplicateSite();
  void DeleteSite();
  void MoveSite(int step);
  void ImportFrom(const QString& file);
  void ExportTo(const QString& file);
  void ConnectSite();

  QLineEdit* edtFilter;
  QListWidget* lstSites;
  QLabel* lblStatus;
  QPushButton* btnConnect;

 private:
  // The book index of the current item, or -1.
  int CurrentIndex() const;
  // The form of a site; the site, password and forget flag land in the book and keyring.
  // replaceAt < 0: a new site inserted at insertAt.
  void RunForm(const QString& title, const Site& site, int replaceAt, int insertAt);
  // Saves book as the new book (asking first when the file could not be read); false
  // when it was not saved, the shown book unchanged.
  bool Commit(const SiteBook& book, int currentIndex);
  void Refill(int currentIndex);
  void ApplyFilter();
  void Warn(const QString& text);

  SiteStore store_;
  SitePasswords& passwords_;
  SiteBook book_;
  QString loadError_;
  Site chosen_;
};

}  // namespace quill
