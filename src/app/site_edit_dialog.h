#pragma once
// The form of one site: every setting of sites/site.h, the password for the keyring,
// and the refusal of a value that breaks a site rule (the rule's own text).
#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "sites/site.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace quill {

class SiteEditDialog : public QDialog {
  Q_OBJECT

 public:
  // check: why the site cannot go into the book (its name is taken), or empty.
  SiteEditDialog(QWidget* parent, const QString& title, const Site& site, bool passwordStored,
                 std::function<QString(const Site&)> check);

  // After Accepted: the site, the password typed (empty: keep the stored one) and
  // whether the stored one is to be forgotten.
  const Site& Result() const { return result_; }
  QString NewPassword() const;
  bool ForgetPassword() const;

  // The editor of a field of sites/site_fields.h (a QLineEdit, QComboBox or QCheckBox).
  QWidget* Field(std::string_view key) const { return fields_.at(std::string(key)); }
  QLineEdit* edtPassword;
  QLineEdit* edtProxyPassword;  // after Accepted: the proxy's password for the keyring, or empty
  QCheckBox* chkForget;
  QLabel* lblError;

  void accept() override;

 private:
  std::map<std::string, QWidget*> fields_;
  std::function<QString(const Site&)> check_;
  Site result_;
};

}  // namespace quill
