#pragma once
// One entry of the site book: where a BBS is and how this client talks to it. Passwords
// are never part of it (they live in the desktop's keyring under the site's name).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bbs/login_step.h"
#include "sites/proxy_address.h"
#include "terminal/session_types.h"

namespace quill {

// A site that breaks a rule; what() is the one-line text to show.
class SiteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// telnets: Telnet over TLS; ws, wss: Telnet in WebSocket binary frames (wss over TLS)
enum class SiteProtocol : uint8_t { Telnet, Ssh, Telnets, Ws, Wss };

struct SiteAddress {
  SiteProtocol protocol = SiteProtocol::Telnet;
  std::string user;  // ssh:// only; may be empty
  std::string host;  // an IPv6 address without its brackets
  uint16_t port = 23;
  std::string path{};  // ws:// and wss:// only: the resource asked for, "/" at least

  bool operator==(const SiteAddress&) const = default;
};

// The answer to "delete your other logins?": keep them, or kick them out.
enum class DupLogin : uint8_t { Keep, Kick };

inline constexpr int kDefaultAntiIdleSeconds = 180;
inline constexpr int kMaxAntiIdleSeconds = 86400;

struct Site {
  std::string name;  // unique in the book, letter case aside (see site_name.h)
  SiteAddress address;
  TLangType lang = TLangType::Big5;
  bool doubleByteCursor = false;
  std::string termType = "ansi";
  std::string user;             // the auto-login id
  std::u16string postLogin;     // keys typed once logged in
  std::vector<LoginStepSpec> loginSteps;  // Telnet: the site's own login, in place of the recognisers
  DupLogin dupLogin = DupLogin::Keep;
  int antiIdleSeconds = kDefaultAntiIdleSeconds;  // 0: off
  std::u16string antiIdleText;  // empty: the anti-idle default, which moves nothing
  bool reconnect = false;
  bool resume = true;           // back to the last board after an automatic re-login
  bool preview = true;          // pictures of links shown in place
  bool mouse = false;           // mouse browsing of PTT-family screens
  std::u16string dimIds;        // reader lists (bbs/reader_lists.h): ids to dim
  std::u16string highlights;    // ids, keywords or /expressions/ to highlight, one a line
  bool notify = true;           // instant messages and bells on a page out of sight told to the desktop
  std::string note;
  std::string origin;                // ws, wss: the Origin header sent; none when empty
  std::optional<ProxyAddress> proxy;  // none: the program's default proxy, if any

  bool operator==(const Site&) const = default;
};

// The user an SSH login uses: the address's, else the auto-login id.
inline const std::string& LoginUser(const Site& site) {
  return site.address.user.empty() ? site.user : site.address.user;
}

}  // namespace quill
