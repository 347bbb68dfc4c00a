#include "app/host_key_prompt.h"

#include <QMessageBox>
#include <QPushButton>

namespace quill {

QString HostKeyQuestionText(const QString& host, quint16 port, const QString& keyType, const QString& fingerprint) {
  return QStringLiteral(
             "The host key of %1:%2 is not known yet.\n\n"
             "Key type: %3\n"
             "Key fingerprint: %4\n\n"
             "Compare it with the one the host's administrator publishes. "
             "Accept the key and save it, so that a changed key is noticed next time?")
      .arg(host)
      .arg(port)
      .arg(keyType, fingerprint);
}

bool AskHostKey(QWidget* parent, const QString& host, quint16 port, const QString& keyType,
                const QString& fingerprint) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("QuillmereTelnet"),
                  HostKeyQuestionText(host, port, keyType, fingerprint), QMessageBox::NoButton, parent);
  QPushButton* accept = box.addButton(QStringLiteral("Accept and Save"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == accept;
}

}  // namespace quill
