#pragma once
// The question an SSH server's unknown host key raises: accept it and remember it,
// or end the connection. For a host known by keys of other types it is a warning.
#include <QString>
#include <QStringList>

class QWidget;

namespace quill {

// typesOnFile: the key types the host is known by (empty for a host not on file).
QString HostKeyQuestionText(const QString& host, quint16 port, const QString& keyType, const QString& fingerprint,
                            const QStringList& typesOnFile);

// True when the user accepts the key (it is then saved); Cancel is the default.
bool AskHostKey(QWidget* parent, const QString& host, quint16 port, const QString& keyType,
                const QString& fingerprint, const QStringList& typesOnFile);

}  // namespace quill
