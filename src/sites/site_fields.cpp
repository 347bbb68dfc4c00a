#include "sites/site_fields.h"

#include <algorithm>

#include "sites/login_steps.h"
#include "sites/proxy_address.h"
#include "sites/reader_list_values.h"
#include "sites/site_address.h"
#include "sites/site_name.h"
#include "sites/site_values.h"
#include "text/key_text.h"

namespace quill {

namespace {

constexpr std::string_view kName = "name";
constexpr std::string_view kAddress = "address";
constexpr std::string_view kLang = "lang";

std::u16string ReadKeyText(std::string_view key, const std::string& value) {
  try {
    return DecodeKeyText(value);
  } catch (const KeyTextError& error) {
    throw SiteError(std::string(key) + ": " + error.what());
  }
}

}  // namespace

SiteFields WriteSiteFields(const Site& site) {
  return {
      {kName, site.name},
      {kAddress, FormatSiteAddress(site.address)},
      {kLang, std::string(SiteLangName(site.lang))},
      {"term", site.termType},
      {"double-byte-cursor", std::string(OnOffName(site.doubleByteCursor))},
      {"user", site.user},
      {"post-login", EncodeKeyText(site.postLogin)},
      {"login-steps", FormatLoginSteps(site.loginSteps)},
      {"dup-login", std::string(DupLoginName(site.dupLogin))},
      {"anti-idle", std::to_string(site.antiIdleSeconds)},
      {"anti-idle-text", EncodeKeyText(site.antiIdleText)},
      {"reconnect", std::string(OnOffName(site.reconnect))},
      {"resume", std::string(OnOffName(site.resume))},
      {"preview", std::string(OnOffName(site.preview))},
      {"mouse", std::string(OnOffName(site.mouse))},
      {"dim-ids", EncodeKeyText(site.dimIds)},
      {"highlight", EncodeKeyText(site.highlights)},
      {"notify", std::string(OnOffName(site.notify))},
      {"note", site.note},
      {"origin", site.origin},
      {"proxy", site.proxy ? FormatProxyAddress(*site.proxy) : std::string()},
  };
}

Site ReadSiteFields(const std::function<std::optional<std::string>(std::string_view key)>& value) {
  Site site;
  const std::optional<std::string> name = value(kName);
  if (!name) throw SiteError("a site has no name");
  site.name = NormalizeSiteName(*name);
  const std::optional<std::string> address = value(kAddress);
  if (!address) throw SiteError("the site '" + site.name + "' has no address");
  site.address = ParseSiteAddress(*address);
  if (const auto v = value(kLang)) site.lang = ParseSiteLang(kLang, *v);
  if (const auto v = value("term")) site.termType = ParseTermType("term", *v);
  if (const auto v = value("double-byte-cursor")) site.doubleByteCursor = ParseOnOff("double-byte-cursor", *v);
  if (const auto v = value("user")) site.user = ParseLineText("user", *v);
  if (const auto v = value("post-login")) site.postLogin = ReadKeyText("post-login", *v);
  if (const auto v = value("login-steps")) site.loginSteps = ParseLoginSteps("login-steps", *v);
  if (const auto v = value("dup-login")) site.dupLogin = ParseDupLogin("dup-login", *v);
  if (const auto v = value("anti-idle")) site.antiIdleSeconds = ParseAntiIdleSeconds("anti-idle", *v);
  if (const auto v = value("anti-idle-text")) site.antiIdleText = ReadKeyText("anti-idle-text", *v);
  if (const auto v = value("reconnect")) site.reconnect = ParseOnOff("reconnect", *v);
  if (const auto v = value("resume")) site.resume = ParseOnOff("resume", *v);
  if (const auto v = value("preview")) site.preview = ParseOnOff("preview", *v);
  if (const auto v = value("mouse")) site.mouse = ParseOnOff("mouse", *v);
  if (const auto v = value("dim-ids")) site.dimIds = ReadKeyText("dim-ids", *v);
  if (const auto v = value("highlight")) site.highlights = CheckedHighlights("highlight", ReadKeyText("highlight", *v));
  if (const auto v = value("notify")) site.notify = ParseOnOff("notify", *v);
  if (const auto v = value("note")) site.note = ParseLineText("note", *v);
  if (const auto v = value("origin")) site.origin = ParseOrigin("origin", *v, site.address);
  if (const auto v = value("proxy")) site.proxy = ParseSiteProxy("proxy", *v);
  return site;
}

bool IsSiteFieldKey(std::string_view key) {
  const SiteFields fields = WriteSiteFields(Site{});
  return std::any_of(fields.begin(), fields.end(), [key](const auto& field) { return field.first == key; });
}

std::string SiteListLine(const Site& site) {
  std::string line;
  for (const auto& [key, value] : WriteSiteFields(site)) {
    if (!line.empty()) line += '\t';
    if (key != kName && key != kAddress && key != kLang) line += std::string(key) + "=";
    line += value;
  }
  return line;
}

}  // namespace quill
