#include "app/host_key_prompt.h"

#include <QMessageBox>
#include <QPushButton>

namespace quill {

QString HostKeyQuestionText(const QString& host, quint16 port, const QString& keyType, const QString& fingerprint,
                            const QStringList& typesOnFile) {
  const QString key = QStringLiteral("Key type: %1\nKey fingerprint: %2\n\n").arg(keyType, fingerprint);
  if (!typesOnFile.isEmpty()) {
    return QStringLiteral(
               "WARNING: %1:%2 is on file with a key of another type (%3), but the server now offers a %4 key "
               "that is not on file.\n"
               "The host may have changed its key, or someone may be impersonating it.\n\n%5"
               "Accept this key only if the host's administrator confirms the fingerprint. "
               "Accept the key and save it beside the one on file?")
        .arg(host)
        .arg(port)
        .arg(typesOnFile.join(QStringLiteral(", ")), keyType, key);
  }
  return QStringLiteral(
             "The host key of %1:%2 is not known yet.\n\n%3"
             "Compare it with the one the host's administrator publishes. "
             "Accept the key and save it, so that a changed key is noticed next time?")
      .arg(host)
      .arg(port)
      .arg(key);
}

bool AskHostKey(QWidget* parent, const QString& host, quint16 port, const QString& keyType,
                const QString& fingerprint, const QStringList& typesOnFile) {
  QMessageBox box(typesOnFile.isEmpty() ? QMessageBox::Question : QMessageBox::Warning,
                  QStringLiteral("QuillmereTelnet"), HostKeyQuestionText(host, port, keyType, fingerprint, typesOnFile),
                  QMessageBox::NoButton, parent);
  QPushButton* accept = box.addButton(QStringLiteral("Accept and Save"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == accept;
}

}  // namespace quill
