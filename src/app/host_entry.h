#pragma once
// The host entry: one line that records a connection in the history, such as
// SSH>myhost:22(ansi,UTF8). No character is escaped, so a host with ":" or a terminal
// type with "," or ")" does not read back as written.
#include <QString>
#include <cstdint>

#include "session/session_types.h"
#include "terminal/session_types.h"

namespace quill {

// The parameters of the most recent connection request, held by the main window.
struct ConnectionParams {
  QString FHost;
  int32_t FPort = 23;
  QString FTerm;
  TLangType FLang = TLangType::Big5;
  TCryptType FCrypt = TCryptType::NoneCrypt;
};

QString BuildHostEntry(const ConnectionParams& params);

// Reads the fields of an entry into params, in the entry's order. When the port is not
// a number it returns false with the protocol and host already taken and the port,
// terminal and character set left as they were; badPort then holds the port text.
bool ParseHostEntry(const QString& entry, ConnectionParams& params, QString* badPort = nullptr);

// The message shown when a stored entry's port is not a number.
QString InvalidIntegerMessage(const QString& text);

}  // namespace quill
