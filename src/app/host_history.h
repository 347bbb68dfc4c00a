#pragma once
// The host history: host entries, most recent first. Two entries are the same when
// they are equal without regard to letter case.
#include <QString>
#include <QStringList>

namespace quill {

// Puts entry at the front, dropping an entry equal to it without regard to case.
void AddToHistory(QStringList& history, const QString& entry);

// Drops the one entry just beyond historyCount, if there is one. Every insertion is
// followed by a call, so the history never grows past the limit.
void TrimHistory(QStringList& history, int historyCount);

// "&1 SSH>myhost:22(ansi,UTF8)": the position, counted from 1, is the access key.
QString HistoryItemCaption(int position, const QString& entry);

}  // namespace quill
