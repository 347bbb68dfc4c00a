#include "cli/sites_options.h"

#include <vector>

#include "cli/options.h"
#include "sites/login_steps.h"
#include "sites/reader_list_values.h"
#include "sites/site_address.h"
#include "sites/site_name.h"
#include "sites/site_values.h"

namespace quill::cli {

namespace {

// A setting of `sites add`; false when name is none.
bool ReadSetting(Site& site, std::string_view name, OptionReader& reader) {
  if (name == "--lang") site.lang = ParseSiteLang(name, reader.Value());
  else if (name == "--term") site.termType = ParseTermType(name, reader.Value());
  else if (name == "--user") site.user = ParseLineText(name, reader.Value());
  else if (name == "--post-login") site.postLogin = KeyText(reader.Value());
  else if (name == "--login-steps") site.loginSteps = ParseLoginSteps(name, reader.Value());
  else if (name == "--dup-login") site.dupLogin = ParseDupLogin(name, reader.Value());
  else if (name == "--anti-idle") site.antiIdleSeconds = ParseAntiIdleSeconds(name, reader.Value());
  else if (name == "--anti-idle-text") site.antiIdleText = KeyText(reader.Value());
  else if (name == "--reconnect") site.reconnect = ParseOnOff(name, reader.Value());
  else if (name == "--resume") site.resume = ParseOnOff(name, reader.Value());
  else if (name == "--double-byte-cursor") site.doubleByteCursor = ParseOnOff(name, reader.Value());
  else if (name == "--preview") site.preview = ParseOnOff(name, reader.Value());
  else if (name == "--mouse") site.mouse = ParseOnOff(name, reader.Value());
  else if (name == "--dim-ids") site.dimIds = KeyText(reader.Value());
  else if (name == "--highlight") site.highlights = CheckedHighlights(name, KeyText(reader.Value()));
  else if (name == "--notify") site.notify = ParseOnOff(name, reader.Value());
  else if (name == "--note") site.note = ParseLineText(name, reader.Value());
  else if (name == "--origin") site.origin = ParseLineText(name, reader.Value());  // its rule once the address is known
  else if (name == "--proxy") site.proxy = ParseSiteProxy(name, reader.Value());
  else return false;
  return true;
}

struct Arity {
  std::string_view action;
  size_t plain;
  std::string_view what;
};
constexpr Arity kArities[] = {{"list", 0, "nothing"},      {"add", 2, "a name and an address"},
                              {"remove", 1, "a site name"}, {"export", 1, "a file"},
                              {"import", 1, "a file"}};

}  // namespace

SitesOptions ParseSitesOptions(std::span<char* const> args) {
  SitesOptions options;
  std::vector<std::string_view> plain;
  OptionReader reader(args);
  try {
    while (reader.NextOption(plain)) {
      const std::string_view name = reader.Name();
      if (name == "--help") options.help = true;
      else if (name == "--replace") options.replace = true;
      else if (name == "--password-file") options.passwordFile = reader.Value();
      else if (name == "--proxy-password-file") options.proxyPasswordFile = reader.Value();
      else if (!ReadSetting(options.site, name, reader)) throw ArgumentError("unknown option " + std::string(name));
    }
  } catch (const SiteError& error) {
    throw ArgumentError(error.what());
  }
  if (options.help) return options;
  if (plain.empty()) throw ArgumentError("sites takes list, add, remove, export or import");
  const Arity* arity = nullptr;
  for (const Arity& candidate : kArities)
    if (candidate.action == plain[0]) arity = &candidate;
  if (!arity) throw ArgumentError("sites takes list, add, remove, export or import, not '" + std::string(plain[0]) + "'");
  options.action = SitesOptions::Action(arity - kArities);
  if (plain.size() - 1 != arity->plain)
    throw ArgumentError("sites " + std::string(arity->action) + " takes " + std::string(arity->what));
  const bool adding = options.action == SitesOptions::Add;
  if (!adding && (options.site != Site{} || !options.passwordFile.empty() || !options.proxyPasswordFile.empty()))
    throw ArgumentError("a site's settings go with sites add only");
  if (options.replace && !adding && options.action != SitesOptions::Import)
    throw ArgumentError("--replace goes with sites add and sites import only");
  try {
    if (adding || options.action == SitesOptions::Remove) options.site.name = NormalizeSiteName(plain[1]);
    if (adding) options.site.address = ParseSiteAddress(plain[2]);
    if (adding) ParseOrigin("--origin", options.site.origin, options.site.address);
  } catch (const SiteError& error) {
    throw ArgumentError(error.what());
  }
  if (!options.proxyPasswordFile.empty() && !(options.site.proxy && !options.site.proxy->user.empty()))
    throw ArgumentError("--proxy-password-file needs --proxy with a user");
  if (options.action == SitesOptions::Export || options.action == SitesOptions::Import) options.file = plain[1];
  return options;
}

}  // namespace quill::cli
