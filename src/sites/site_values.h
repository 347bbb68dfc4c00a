#pragma once
// The values a site's settings take, in the words the site file, the command line and
// `sites list` use. Each parser throws SiteError naming the setting (what) and the value.
#include <optional>
#include <string>
#include <string_view>

#include "sites/site.h"

namespace quill {

TLangType ParseSiteLang(std::string_view what, std::string_view value);  // big5 | uao | gb | utf8
std::string_view SiteLangName(TLangType lang);

DupLogin ParseDupLogin(std::string_view what, std::string_view value);  // keep | kick
std::string_view DupLoginName(DupLogin answer);

bool ParseOnOff(std::string_view what, std::string_view value);  // on | off
inline std::string_view OnOffName(bool on) { return on ? "on" : "off"; }

int ParseAntiIdleSeconds(std::string_view what, std::string_view value);  // 0 .. 86400

// A terminal type: 1 to 40 of the letters, digits and - . _ +
std::string ParseTermType(std::string_view what, std::string_view value);

// Free text of one line (a user id, a note): UTF-8 without control characters.
std::string ParseLineText(std::string_view what, std::string_view value);

// The Origin header of a ws:// or wss:// site: a line of text; any other address takes none.
std::string ParseOrigin(std::string_view what, std::string_view value, const SiteAddress& address);

// A site's proxy address (sites/proxy_address.h); empty: none of its own.
std::optional<ProxyAddress> ParseSiteProxy(std::string_view what, std::string_view value);

}  // namespace quill
