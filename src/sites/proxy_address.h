#pragma once
// Proxy addresses: socks5://[user@]host[:port] (port 1080; host names are resolved by the
// proxy) and http://[user@]host[:port] (HTTP CONNECT, port 8080; basic authentication
// with a user). The password never goes in the address: it comes from the keyring or a
// file.
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

struct ProxyAddress {
  enum class Kind : uint8_t { Socks5, Http } kind = Kind::Socks5;
  std::string user;  // may be empty: no authentication
  std::string host;  // an IPv6 address without its brackets
  uint16_t port = 1080;

  bool operator==(const ProxyAddress&) const = default;
};

// Throws SiteError naming what is wrong. A password in the address is refused without
// being repeated.
ProxyAddress ParseProxyAddress(std::string_view text);

// The address as ParseProxyAddress reads it, the port always given.
std::string FormatProxyAddress(const ProxyAddress& address);

// The keyring's key for the password of a proxy with a user: shared by every site that
// names the same proxy and user, and by the program's default proxy.
std::string ProxyKeyringName(const ProxyAddress& address);

}  // namespace quill
