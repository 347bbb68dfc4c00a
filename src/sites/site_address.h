#pragma once
// Site addresses: telnet://host[:port] (port 23), ssh://[user@]host[:port] (22) and
// telnets://host[:port] (992, Telnet over TLS), ws://host[:port][/path] (80) and
// wss://host[:port][/path] (443), Telnet in WebSocket frames. An IPv6 address goes in
// brackets.
#include <string>
#include <string_view>

#include "sites/site.h"

namespace quill {

// Throws SiteError naming what is wrong: the scheme, an empty host, the port, a user
// where none belongs, a password in the address, or text after the address.
SiteAddress ParseSiteAddress(std::string_view text);

// The address as ParseSiteAddress reads it; the port only when it is not the default.
std::string FormatSiteAddress(const SiteAddress& address);

uint16_t DefaultPort(SiteProtocol protocol);

// "telnet", "ssh", "telnets", "ws" or "wss".
std::string_view SchemeName(SiteProtocol protocol);

}  // namespace quill
