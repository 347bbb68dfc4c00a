#include "sites/site_values.h"

#include <charconv>

#include "text/visible_text.h"

namespace quill {

namespace {

[[noreturn]] void Refuse(std::string_view what, std::string_view takes, std::string_view value) {
  throw SiteError(std::string(what) + " takes " + std::string(takes) + ", not " + QuotedVisible(value));
}

}  // namespace

TLangType ParseSiteLang(std::string_view what, std::string_view value) {
  if (value == "big5") return TLangType::Big5;
  if (value == "uao") return TLangType::Big5UAO;
  if (value == "gb") return TLangType::GB;
  if (value == "utf8") return TLangType::UTF8;
  Refuse(what, "big5, uao, gb or utf8", value);
}

std::string_view SiteLangName(TLangType lang) {
  switch (lang) {
    case TLangType::Big5: return "big5";
    case TLangType::Big5UAO: return "uao";
    case TLangType::GB: return "gb";
    case TLangType::UTF8: return "utf8";
  }
  return "big5";
}

DupLogin ParseDupLogin(std::string_view what, std::string_view value) {
  if (value == "keep") return DupLogin::Keep;
  if (value == "kick") return DupLogin::Kick;
  Refuse(what, "keep or kick", value);
}

std::string_view DupLoginName(DupLogin answer) { return answer == DupLogin::Kick ? "kick" : "keep"; }

bool ParseOnOff(std::string_view what, std::string_view value) {
  if (value == "on") return true;
  if (value == "off") return false;
  Refuse(what, "on or off", value);
}

int ParseAntiIdleSeconds(std::string_view what, std::string_view value) {
  int seconds = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || seconds < 0 ||
      seconds > kMaxAntiIdleSeconds)
    Refuse(what, "seconds from 0 (off) to 86400", value);
  return seconds;
}

std::string ParseTermType(std::string_view what, std::string_view value) {
  const bool fits = !value.empty() && value.size() <= 40;
  for (const char c : value) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '.' || c == '_' || c == '+';
    if (!allowed) Refuse(what, "a terminal type (letters, digits, - . _ +)", value);
  }
  if (!fits) Refuse(what, "a terminal type of 1 to 40 characters", value);
  return std::string(value);
}

std::string ParseLineText(std::string_view what, std::string_view value) {
  for (std::string_view rest = value; !rest.empty();) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(rest, code);
    if (length == 0) Refuse(what, "UTF-8 text", value);
    if (IsHiddenControl(code)) Refuse(what, "text without control characters", value);
    rest.remove_prefix(length);
  }
  return std::string(value);
}

std::string ParseOrigin(std::string_view what, std::string_view value, const SiteAddress& address) {
  const bool webSocket = address.protocol == SiteProtocol::Ws || address.protocol == SiteProtocol::Wss;
  if (!webSocket && !value.empty()) throw SiteError(std::string(what) + " goes with ws:// and wss:// addresses only");
  return ParseLineText(what, value);
}

std::optional<ProxyAddress> ParseSiteProxy(std::string_view what, std::string_view value) {
  if (value.empty()) return std::nullopt;
  try {
    return ParseProxyAddress(value);
  } catch (const SiteError& error) {
    throw SiteError(std::string(what) + ": " + error.what());
  }
}

}  // namespace quill
