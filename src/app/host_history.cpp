#include "app/host_history.h"

#include <algorithm>

namespace quill {

void AddToHistory(QStringList& history, const QString& entry) {
  const auto same = std::find_if(history.begin(), history.end(),
                                 [&](const QString& old) { return old.compare(entry, Qt::CaseInsensitive) == 0; });
  if (same != history.end()) history.erase(same);
  history.prepend(entry);
}

void TrimHistory(QStringList& history, int historyCount) {
  if (historyCount >= 0 && history.size() > historyCount) history.removeAt(historyCount);
}

QString HistoryItemCaption(int position, const QString& entry) {
  return u'&' + QString::number(position) + u' ' + entry;
}

}  // namespace quill
