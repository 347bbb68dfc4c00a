#pragma once
// The question an SSH server's unknown host key raises: accept it and remember it,
// or end the connection.
#include <QString>

class QWidget;

namespace quill {

QString HostKeyQuestionText(const QString& host, quint16 port, const QString& keyType, const QString& fingerprint);

// True when the user accepts the key (it is then saved); Cancel is the default.
bool AskHostKey(QWidget* parent, const QString& host, quint16 port, const QString& keyType,
                const QString& fingerprint);

}  // namespace quill
