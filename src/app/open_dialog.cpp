#include "app/open_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/integer_text.h"
#include "app/shell_fonts.h"

namespace quill {

namespace {

constexpr int kRowHeight = 21;

// The language items, by position.
constexpr TLangType kLangs[] = {TLangType::Big5, TLangType::GB, TLangType::UTF8, TLangType::Big5UAO};
// The port of each port name, by position.
const char* const kPorts[] = {"23", "22", "443"};

QComboBox* MakeCombo(QWidget* parent, int x, int y, int width, bool editable, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setEditable(editable);
  box->addItems(items);
  box->setGeometry(x, y, width, kRowHeight);
  if (editable) box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, QWidget* buddy) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  label->setBuddy(buddy);
  return label;
}

void AddUnlessPresent(QComboBox* box, const QString& text) {
  if (box->findText(text, Qt::MatchFixedString) < 0) box->addItem(text);
}

}  // namespace

TfrmOpen::TfrmOpen(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frmOpen"));
  setWindowTitle(QStringLiteral("Connect"));
  setFont(ShellFont(QStringLiteral("細明體"), 12));
  setFixedSize(289, 185);
  // Created in tab order: the port edit comes last.
  cbxHostNames = MakeCombo(this, 98, 12, 156, true, {});
  cbxPortName = MakeCombo(this, 98, 40, 95, false, {QStringLiteral("Telnet"), QStringLiteral("SSH"), QStringLiteral("SSL")});
  cbxTermTypes = MakeCombo(this, 98, 68, 156, true,
                           {QStringLiteral("ansi"), QStringLiteral("scoansi"), QStringLiteral("ANSIC"), QStringLiteral("TTY")});
  cbxLang = MakeCombo(this, 98, 100, 156, true, {QStringLiteral("Big5"), QStringLiteral("GB2313"), QStringLiteral("UTF8"),
                                                   QStringLiteral("Big5-UAO")});
  Button1 = new QPushButton(QStringLiteral("Connect(C)"), this);
  Button1->setGeometry(50, 136, 88, 29);
  Button1->setDefault(true);
  Button2 = new QPushButton(QStringLiteral("Cancel"), this);
  Button2->setGeometry(161, 136, 88, 29);
  edtPort = new QLineEdit(QStringLiteral("23"), this);
  edtPort->setGeometry(200, 40, 49, kRowHeight);
  Label1 = MakeLabel(this, QStringLiteral("Server/Host:"), 16, 16, cbxHostNames);
  Label2 = MakeLabel(this, QStringLiteral("Port:"), 58, 45, cbxPortName);
  Label3 = MakeLabel(this, QStringLiteral("Terminal:"), 34, 74, cbxTermTypes);
  Label4 = MakeLabel(this, QStringLiteral("Language:"), 34, 104, cbxLang);
  setTabOrder(cbxHostNames, cbxPortName);
  setTabOrder(cbxPortName, cbxTermTypes);
  setTabOrder(cbxTermTypes, cbxLang);
  setTabOrder(cbxLang, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, edtPort);
  cbxHostNames->setFocus();

  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  for (QComboBox* box : {cbxHostNames, cbxTermTypes, cbxLang})
    connect(box, &QComboBox::editTextChanged, this, &TfrmOpen::cbxHostNamesChange);
  connect(cbxPortName, &QComboBox::activated, this, &TfrmOpen::cbxPortNameChange);
}

bool TfrmOpen::Fill(const QStringList& history, ConnectionParams& params, QString& badPort) {
  const QSignalBlocker hostBlock(cbxHostNames), termBlock(cbxTermTypes);
  params.FHost = TrimBlanks(params.FHost);
  params.FTerm = TrimBlanks(params.FTerm);
  for (const QString& entry : history) {
    ConnectionParams fields = params;  // read as a parse would, holding nothing
    if (!ParseHostEntry(entry, fields, &badPort)) return false;
    AddUnlessPresent(cbxHostNames, fields.FHost);
    AddUnlessPresent(cbxTermTypes, fields.FTerm);
  }
  if (!params.FHost.isEmpty() && params.FHost != u"localhost")
    cbxHostNames->setEditText(params.FHost);
  else if (!history.isEmpty())
    cbxHostNames->setCurrentIndex(0);
  else
    cbxHostNames->setEditText(QStringLiteral("localhost"));
  cbxPortName->setCurrentIndex(0);
  if (!params.FTerm.isEmpty()) {
    cbxTermTypes->setEditText(params.FTerm);
  } else {
    const int empty = cbxTermTypes->findText(QString(), Qt::MatchFixedString);
    cbxTermTypes->setCurrentIndex(empty >= 0 ? empty : 0);
  }
  return true;
}

void TfrmOpen::TakeChoice(ConnectionParams& params) const {
  params.FHost = TrimBlanks(cbxHostNames->currentText());
  params.FTerm = TrimBlanks(cbxTermTypes->currentText());
  // An item counts as chosen while the box shows its text.
  const int lang = cbxLang->findText(cbxLang->currentText(), Qt::MatchFixedString);
  if (lang >= 0) params.FLang = kLangs[lang];
  static constexpr TCryptType kCrypts[] = {TCryptType::NoneCrypt, TCryptType::SSH, TCryptType::SSL};
  params.FCrypt = kCrypts[cbxPortName->currentIndex()];
}

void TfrmOpen::cbxHostNamesChange() {
  Button1->setEnabled(!TrimBlanks(cbxHostNames->currentText()).isEmpty() &&
                      !TrimBlanks(cbxTermTypes->currentText()).isEmpty());
}

void TfrmOpen::cbxPortNameChange() { edtPort->setText(QString::fromLatin1(kPorts[cbxPortName->currentIndex()])); }

}  // namespace quill
