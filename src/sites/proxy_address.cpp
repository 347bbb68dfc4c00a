#include "sites/proxy_address.h"

#include <charconv>

#include "sites/site.h"
#include "sites/site_address.h"
#include "text/visible_text.h"

namespace quill {

namespace {

struct Scheme {
  std::string_view prefix;
  ProxyAddress::Kind kind;
  uint16_t port;
};
constexpr Scheme kSchemes[] = {{"socks5://", ProxyAddress::Kind::Socks5, 1080},
                               {"socks5h://", ProxyAddress::Kind::Socks5, 1080},
                               {"http://", ProxyAddress::Kind::Http, 8080}};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

ProxyAddress ParseProxyAddress(std::string_view text) {
  const Scheme* scheme = nullptr;
  for (const Scheme& s : kSchemes)
    if (StartsWithNoCase(text, s.prefix)) scheme = &s;
  if (!scheme) throw SiteError("the proxy " + QuotedVisible(text) + " does not start with socks5:// or http://");
  std::string_view rest = text.substr(scheme->prefix.size());
  if (rest.ends_with('/')) rest.remove_suffix(1);
  ProxyAddress proxy;
  proxy.kind = scheme->kind;
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) {
    const std::string_view user = rest.substr(0, at);
    // The text may hold a password: it is not shown back.
    if (user.find(':') != std::string_view::npos)
      throw SiteError("a proxy password never goes in the proxy address (use the keyring or a password file)");
    if (user.empty()) throw SiteError("the user in the proxy " + QuotedVisible(text) + " is empty");
    proxy.user = user;
    rest.remove_prefix(at + 1);
  }
  // The host and port follow the site address rules.
  SiteAddress where;
  try {
    where = ParseSiteAddress("telnet://" + std::string(rest));
  } catch (const SiteError&) {
    throw SiteError("the proxy " + QuotedVisible(text) + " needs a host and an optional port from 1 to 65535");
  }
  proxy.host = where.host;
  const bool portGiven = rest.ends_with(":" + std::to_string(where.port));
  proxy.port = portGiven ? where.port : scheme->port;
  return proxy;
}

std::string FormatProxyAddress(const ProxyAddress& address) {
  std::string out = address.kind == ProxyAddress::Kind::Http ? "http://" : "socks5://";
  if (!address.user.empty()) out += address.user + '@';
  const bool ipv6 = address.host.find(':') != std::string::npos;
  out += ipv6 ? "[" + address.host + "]" : address.host;
  out += ':' + std::to_string(address.port);
  return out;
}

std::string ProxyKeyringName(const ProxyAddress& address) { return "proxy " + FormatProxyAddress(address); }

}  // namespace quill
