// Connection requests: the connect dialog, the history items and the command line; and
// the host history that established connections fill.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

#include "app/host_history.h"
#include "app/integer_text.h"
#include "app/message_box.h"
#include "app/open_dialog.h"
#include "app/remote_login_dialog.h"
#include "app/site_tab.h"
#include "app/telnet_form.h"
#include "view/quillmere_telnet.h"

namespace quill {

namespace {

// Ports are 16 bits: a larger number would reach another port than the one recorded.
bool ValidPort(int32_t port) { return port >= 0 && port <= 65535; }

}  // namespace

void TTelnetForm::ShowInvalidPort(const QString& portText) {
  ShowMessageBox(this, QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), InvalidIntegerMessage(portText));
}

void TTelnetForm::ShowPortMessage() {
  ShowMessageBox(this, QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), QStringLiteral("請輸入正確的port number"));
}

void TTelnetForm::miConnectOpenClick() {
  QString badPort;
  if (!HostHistory.isEmpty() && !ParseHostEntry(HostHistory.constFirst(), FParams, &badPort)) {
    ShowInvalidPort(badPort);
    return;
  }
  TfrmOpen frmOpen(this);
  if (!frmOpen.Fill(HostHistory, FParams, badPort)) {
    ShowInvalidPort(badPort);
    return;
  }
  if (frmOpen.exec() != QDialog::Accepted) return;
  frmOpen.TakeChoice(FParams);
  QString userName, password;
  if (FParams.FCrypt == TCryptType::SSH && !RemoteLogin(this, userName, password)) return;
  const std::optional<int32_t> port = ReadInteger(frmOpen.edtPort->text());
  if (!port || !ValidPort(*port)) {
    ShowPortMessage();
    return;
  }
  FParams.FPort = *port;
  if (ConnectCurrentTab(userName.toStdString(), password.toStdString())) SetActiveCaption(FParams.FHost);
}

bool TTelnetForm::ConnectCurrentTab(const std::string& userName, const std::string& password) {
  TQuillmereTelnet* session = CurrentSession();
  if (PageBusy(session)) {
    session = NewSessionTab();
    if (!session) return false;
  }
  siteTabs_[size_t(SlotOf(session))].reset();
  session->SetTermType(FParams.FTerm.toStdString());
  session->WriteLangType(FParams.FLang);
  session->WriteCryptType(FParams.FCrypt);
  ApplyDefaultProxy(session);
  session->Connect(FParams.FHost, uint16_t(FParams.FPort), userName, password);
  return true;
}

void TTelnetForm::HistoryItemClick(QAction* item) {
  const int n = item->data().toInt();
  if (n < 1 || n > HostHistory.size()) return;
  QString badPort;
  if (!ParseHostEntry(HostHistory[n - 1], FParams, &badPort)) {
    ShowInvalidPort(badPort);
    return;
  }
  // A stored entry may carry any number; the socket takes 16 bits.
  if (!ValidPort(FParams.FPort)) {
    ShowPortMessage();
    return;
  }
  QString userName, password;
  if (FParams.FCrypt == TCryptType::SSH && !RemoteLogin(this, userName, password)) return;
  if (ConnectCurrentTab(userName.toStdString(), password.toStdString())) SetActiveCaption(FParams.FHost);
}

void TTelnetForm::ConnectFromCommandLine(const QString& argument) {
  DropWelcomeHint();
  if (argument.contains(QStringLiteral("://"))) {
    OpenAddress(QuillmereTelnet, TrimBlanks(argument));
    return;
  }
  FParams.FHost = TrimBlanks(argument);
  FParams.FTerm = QStringLiteral("ansi");
  siteTabs_[0].reset();
  QuillmereTelnet->SetTermType("ansi");
  ApplyDefaultProxy(QuillmereTelnet);
  QuillmereTelnet->Connect(FParams.FHost, uint16_t(FParams.FPort), {}, {});
}

void TTelnetForm::AddHostEntry() {
  AddToHistory(HostHistory, BuildHostEntry(FParams));
  BuildHistoryMenu();
}

void TTelnetForm::BuildHistoryMenu() {
  TrimHistory(HostHistory, FHistoryCount);
  const QList<QAction*> items = miConnect->actions();
  // The history follows the fixed items, the last of which is Exit.
  for (qsizetype i = items.indexOf(miConnectExit) + 1; i < items.size(); ++i) {
    miConnect->removeAction(items[i]);
    items[i]->deleteLater();
  }
  if (HostHistory.isEmpty()) return;
  miConnect->addSeparator();
  for (qsizetype i = 0; i < HostHistory.size(); ++i) {
    QAction* item = miConnect->addAction(HistoryItemCaption(int(i + 1), HostHistory[i]));
    item->setData(int(i + 1));
    connect(item, &QAction::triggered, this, [this, item] { HistoryItemClick(item); });
  }
}

}  // namespace quill
