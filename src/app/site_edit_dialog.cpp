#include "app/site_edit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/password_edit.h"
#include "sites/site_fields.h"

namespace quill {

namespace {

struct FieldView {
  std::string_view key;
  const char* caption;
  QStringList choices;  // a combo box; none: a check box for on/off, else a line edit
};

const FieldView kFieldViews[] = {
    {"name", "&Name:", {}},
    {"address", "&Address:", {}},
    {"lang", "C&haracter set:", {"big5", "uao", "gb", "utf8"}},
    {"double-byte-cursor", "Double-byte &cursor", {}},
    {"term", "&Terminal type:", {}},
    {"user", "&User id:", {}},
    {"post-login", "Post-login &keys:", {}},
    {"login-steps", "&Login steps:", {}},
    {"dup-login", "&Other logins:", {"keep", "kick"}},
    {"anti-idle", "Anti-&idle seconds:", {}},
    {"anti-idle-text", "Anti-idle te&xt:", {}},
    {"reconnect", "&Reconnect after a drop", {}},
    {"resume", "Resu&me the last board", {}},
    {"preview", "Pre&view pictures of links", {}},
    {"mouse", "Mouse &browsing", {}},
    {"dim-ids", "&Dim user ids:", {}},
    {"highlight", "Hi&ghlight:", {}},
    {"notify", "Notify of me&ssages and bells", {}},
    {"note", "Not&e:", {}},
    {"origin", "Origin (ws, wss):", {}},
    {"proxy", "Prox&y:", {}},
};

bool IsOnOff(std::string_view key) {
  return key == "double-byte-cursor" || key == "reconnect" || key == "resume" || key == "preview" || key == "mouse" ||
         key == "notify";
}

QString Text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

SiteEditDialog::SiteEditDialog(QWidget* parent, const QString& title, const Site& site, bool passwordStored,
                               std::function<QString(const Site&)> check)
    : QDialog(parent), check_(std::move(check)), result_(site) {
  setObjectName(QStringLiteral("SiteEditDialog"));
  setWindowTitle(title);
  auto* form = new QFormLayout(this);
  const SiteFields values = WriteSiteFields(site);
  for (const FieldView& view : kFieldViews) {
    std::string value;
    for (const auto& [key, text] : values)
      if (key == view.key) value = text;
    const QString caption = QString::fromLatin1(view.caption);
    QWidget* editor;
    if (!view.choices.isEmpty()) {
      auto* box = new QComboBox(this);
      box->addItems(view.choices);
      box->setCurrentText(Text(value));
      editor = box;
      form->addRow(caption, editor);
    } else if (IsOnOff(view.key)) {
      auto* box = new QCheckBox(caption, this);
      box->setChecked(value == "on");
      editor = box;
      form->addRow(QString(), editor);
    } else {
      auto* edit = new QLineEdit(Text(value), this);
      edit->setMinimumWidth(260);
      editor = edit;
      form->addRow(caption, editor);
    }
    editor->setObjectName(Text(std::string(view.key)));
    fields_[std::string(view.key)] = editor;
  }
  Field("post-login")->setToolTip(QStringLiteral("Keys as connect --send writes them: \\r is Enter, \\e Esc, \\xHH a byte"));
  Field("anti-idle-text")->setToolTip(QStringLiteral("Empty: a key that moves nothing on PTT-family screens"));
  Field("address")->setToolTip(QStringLiteral("telnet://, ssh://[user@], telnets://, ws:// or wss://host[:port][/path]"));
  Field("proxy")->setToolTip(QStringLiteral("socks5://[user@]host:port or http://[user@]host:port; empty: the default "
                                            "proxy (Connect > Proxy...)"));
  Field("highlight")->setToolTip(QStringLiteral("Ids or keywords, \\n between them; /.../ a regular expression"));

  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName(QStringLiteral("password"));
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  edtPassword->setPlaceholderText(passwordStored ? QStringLiteral("stored in the keyring; empty keeps it")
                                                 : QStringLiteral("none stored"));
  form->addRow(QStringLiteral("&Password:"), edtPassword);
  chkForget = new QCheckBox(QStringLiteral("&Forget the stored password"), this);
  chkForget->setEnabled(passwordStored);
  form->addRow(QString(), chkForget);
  // Kept in the keyring under the proxy's own key, shared by every site that names it.
  edtProxyPassword = MakePasswordEdit(this, QStringLiteral("proxyPassword"),
                                      QStringLiteral("for a proxy with a user; empty keeps it"));
  form->addRow(QStringLiteral("Proxy pass&word:"), edtProxyPassword);

  lblError = new QLabel(this);
  lblError->setObjectName(QStringLiteral("error"));
  lblError->setStyleSheet(QStringLiteral("color: #b00000"));
  lblError->setWordWrap(true);
  lblError->setMinimumHeight(2 * lblError->fontMetrics().lineSpacing());  // a rule's text takes two lines
  form->addRow(lblError);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &SiteEditDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

QString SiteEditDialog::NewPassword() const { return chkForget->isChecked() ? QString() : edtPassword->text(); }

bool SiteEditDialog::ForgetPassword() const { return chkForget->isChecked(); }

void SiteEditDialog::accept() {
  // The fields as the site file would hold them: the site rules read them and say what
  // is wrong, naming the field.
  auto value = [this](std::string_view key) -> std::optional<std::string> {
    const QWidget* editor = Field(key);
    if (auto* box = qobject_cast<const QComboBox*>(editor)) return box->currentText().toStdString();
    if (auto* box = qobject_cast<const QCheckBox*>(editor)) return box->isChecked() ? "on" : "off";
    return qobject_cast<const QLineEdit*>(editor)->text().toStdString();
  };
  try {
    Site site = ReadSiteFields(value);
    if (!edtProxyPassword->text().isEmpty() && !(site.proxy && !site.proxy->user.empty()))
      throw SiteError("a proxy password needs a proxy with a user (socks5://user@host:port)");
    if (const QString refused = check_(site); !refused.isEmpty()) {
      lblError->setText(refused);
      return;
    }
    result_ = std::move(site);
  } catch (const SiteError& error) {
    lblError->setText(QString::fromStdString(error.what()));
    return;
  }
  QDialog::accept();
}

}  // namespace quill
