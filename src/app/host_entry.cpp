#include "app/host_entry.h"

#include "app/integer_text.h"

namespace quill {

namespace {

QString ProtocolName(TCryptType crypt) {
  switch (crypt) {
    case TCryptType::SSH: return QStringLiteral("SSH");
    case TCryptType::SSL: return QStringLiteral("SSL");
    case TCryptType::WS: return QStringLiteral("WS");
    case TCryptType::WSS: return QStringLiteral("WSS");
    case TCryptType::NoneCrypt: break;
  }
  return QStringLiteral("Telnet");
}

QString LangName(TLangType lang) {
  switch (lang) {
    case TLangType::GB: return QStringLiteral("GB");
    case TLangType::UTF8: return QStringLiteral("UTF8");
    case TLangType::Big5UAO: return QStringLiteral("UAO");
    case TLangType::Big5: break;
  }
  return QStringLiteral("Big5");
}

// Delimiter positions count from 1; 0 stands for a delimiter that does not occur.
qsizetype Position(const QString& text, QChar delimiter) { return text.indexOf(delimiter) + 1; }

// The text strictly between the delimiters at positions from and to.
QString Between(const QString& text, qsizetype from, qsizetype to) {
  const qsizetype length = to - from - 1;
  if (length <= 0) return {};
  return text.mid(from, length);
}

}  // namespace

QString BuildHostEntry(const ConnectionParams& params) {
  return ProtocolName(params.FCrypt) + u'>' + params.FHost + u':' + QString::number(params.FPort) + u'(' +
         params.FTerm + u',' + LangName(params.FLang) + u')';
}

bool ParseHostEntry(const QString& entry, ConnectionParams& params, QString* badPort) {
  const QString text = TrimBlanks(entry);
  const qsizetype gt = Position(text, u'>'), colon = Position(text, u':'), open = Position(text, u'('),
                  comma = Position(text, u','), close = Position(text, u')');
  const QString protocol = Between(text, 0, gt);
  params.FCrypt = protocol == u"SSH"   ? TCryptType::SSH
                  : protocol == u"SSL" ? TCryptType::SSL
                  : protocol == u"WS"  ? TCryptType::WS
                  : protocol == u"WSS" ? TCryptType::WSS
                                       : TCryptType::NoneCrypt;
  params.FHost = Between(text, gt, colon);
  const QString portText = Between(text, colon, open);
  const std::optional<int32_t> port = ReadInteger(portText);
  if (!port) {
    if (badPort) *badPort = portText;
    return false;
  }
  params.FPort = *port;
  params.FTerm = Between(text, open, comma);
  const QString lang = Between(text, comma, close);
  if (lang == u"Big5")
    params.FLang = TLangType::Big5;
  else if (lang == u"GB")
    params.FLang = TLangType::GB;
  else if (lang == u"UTF8")
    params.FLang = TLangType::UTF8;
  else if (lang == u"UAO")
    params.FLang = TLangType::Big5UAO;
  return true;
}

QString InvalidIntegerMessage(const QString& text) {
  return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

}  // namespace quill
