#include "sites/site_address.h"

#include <arpa/inet.h>

#include <charconv>

#include "text/visible_text.h"

namespace quill {

namespace {

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

struct Scheme {
  std::string_view prefix;
  SiteProtocol protocol;
};
constexpr Scheme kSchemes[] = {{"telnet://", SiteProtocol::Telnet},   {"ssh://", SiteProtocol::Ssh},
                               {"telnets://", SiteProtocol::Telnets}, {"ws://", SiteProtocol::Ws},
                               {"wss://", SiteProtocol::Wss}};

bool IsWebSocket(SiteProtocol protocol) { return protocol == SiteProtocol::Ws || protocol == SiteProtocol::Wss; }

// A WebSocket resource: printable ASCII without blanks, as it goes on the request line.
// A fragment (#) is never sent to the host.
std::string ParseResource(std::string_view resource, std::string_view whole) {
  for (const char c : resource)
    if (uint8_t(c) <= 0x20 || uint8_t(c) >= 0x7F || c == '#')
      throw SiteError("the path in " + QuotedVisible(whole) + " holds " + QuotedVisible(std::string_view(&c, 1)) +
                      " (printable ASCII without blanks or '#' only)");
  return resource.empty() ? "/" : std::string(resource);
}

// A host name: letters, digits, '-', '.', '_' and the bytes of a non-ASCII (IDN) name.
bool IsHostName(std::string_view host) {
  for (const char c : host)
    if (!IsAsciiLetterOrDigit(c) && c != '-' && c != '.' && c != '_' && uint8_t(c) < 0x80) return false;
  return true;
}

bool IsUserName(std::string_view user) {
  for (const char c : user)
    if (uint8_t(c) < 0x20 || c == 0x7F || c == '/' || c == '[' || c == ']') return false;
  return true;
}

bool IsIpv6(std::string_view host) {
  in6_addr address;
  return inet_pton(AF_INET6, std::string(host).c_str(), &address) == 1;
}

uint16_t ParsePort(std::string_view value, std::string_view whole) {
  unsigned port = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || port < 1 || port > 65535)
    throw SiteError("the port in " + QuotedVisible(whole) + " is not a number from 1 to 65535");
  return uint16_t(port);
}

}  // namespace

uint16_t DefaultPort(SiteProtocol protocol) {
  switch (protocol) {
    case SiteProtocol::Telnet: return 23;
    case SiteProtocol::Ssh: return 22;
    case SiteProtocol::Telnets: return 992;
    case SiteProtocol::Ws: return 80;
    case SiteProtocol::Wss: return 443;
  }
  return 23;
}

SiteAddress ParseSiteAddress(std::string_view text) {
  SiteAddress address;
  std::string_view rest;
  const std::string lower = Lower(text.substr(0, 10));
  bool known = false;
  for (const Scheme& scheme : kSchemes) {
    if (lower.starts_with(scheme.prefix)) {
      address.protocol = scheme.protocol;
      rest = text.substr(scheme.prefix.size());
      known = true;
      break;
    }
  }
  if (!known)
    throw SiteError("the address " + QuotedVisible(text) +
                    " does not start with telnet://, ssh:// or telnets:// (or ws://, wss://)");
  address.port = DefaultPort(address.protocol);
  if (IsWebSocket(address.protocol)) {
    const size_t slash = rest.find_first_of("/?");
    address.path = ParseResource(slash == std::string_view::npos ? std::string_view() : rest.substr(slash), text);
    if (address.path.starts_with('?')) address.path.insert(0, 1, '/');
    rest = rest.substr(0, slash);
  }
  if (rest.ends_with('/')) rest.remove_suffix(1);  // as pasted from a browser
  if (const size_t junk = rest.find_first_of("/?# \t"); junk != std::string_view::npos)
    throw SiteError("unexpected " + QuotedVisible(rest.substr(junk)) + " in the address " + QuotedVisible(text) +
                    " (only a host and a port go after the scheme)");
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) {
    const std::string_view user = rest.substr(0, at);
    if (address.protocol != SiteProtocol::Ssh)
      throw SiteError("a " + std::string(SchemeName(address.protocol)) +
                      ":// address carries no user (the auto-login id is --user): " + QuotedVisible(text));
    if (user.find(':') != std::string_view::npos)
      throw SiteError("a password never goes in the address (it belongs in the keyring): " + QuotedVisible(text));
    if (user.empty() || !IsUserName(user)) throw SiteError("the user in " + QuotedVisible(text) + " is empty or not valid");
    address.user = user;
    rest.remove_prefix(at + 1);
  }
  std::string_view port;
  if (rest.starts_with('[')) {
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) throw SiteError("the IPv6 address in " + QuotedVisible(text) + " lacks its ']'");
    address.host = rest.substr(1, close - 1);
    if (!address.host.empty() && !IsIpv6(address.host))
      throw SiteError("the host in " + QuotedVisible(text) + " is not an IPv6 address");
    rest.remove_prefix(close + 1);
    if (!rest.empty() && !rest.starts_with(':'))
      throw SiteError("unexpected " + QuotedVisible(rest) + " after the host in " + QuotedVisible(text));
    if (!rest.empty()) port = rest.substr(1);
    if (rest == ":") throw SiteError("the port in " + QuotedVisible(text) + " is not a number from 1 to 65535");
  } else {
    const size_t colon = rest.find(':');
    address.host = rest.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = rest.substr(colon + 1);
      if (port.empty()) throw SiteError("the port in " + QuotedVisible(text) + " is not a number from 1 to 65535");
    }
  }
  if (address.host.empty()) throw SiteError("the address " + QuotedVisible(text) + " has no host");
  if (!IsHostName(address.host) && !IsIpv6(address.host))
    throw SiteError("the host in " + QuotedVisible(text) + " has characters no host name has");
  if (!port.empty()) address.port = ParsePort(port, text);
  return address;
}

std::string_view SchemeName(SiteProtocol protocol) {
  for (const Scheme& scheme : kSchemes)
    if (scheme.protocol == protocol) return scheme.prefix.substr(0, scheme.prefix.size() - 3);
  return "telnet";
}

std::string FormatSiteAddress(const SiteAddress& address) {
  std::string out(SchemeName(address.protocol));
  out += "://";
  if (!address.user.empty()) {
    out += address.user;
    out += '@';
  }
  const bool ipv6 = address.host.find(':') != std::string::npos;
  if (ipv6) out += '[';
  out += address.host;
  if (ipv6) out += ']';
  if (address.port != DefaultPort(address.protocol)) {
    out += ':';
    out += std::to_string(address.port);
  }
  if (address.path != "/") out += address.path;
  return out;
}

}  // namespace quill
