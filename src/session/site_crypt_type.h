#pragma once
// The session type that reaches a site's address.
#include "session/session_types.h"
#include "sites/site.h"

namespace quill {

inline TCryptType SiteCryptType(SiteProtocol protocol) {
  switch (protocol) {
    case SiteProtocol::Telnet: return TCryptType::NoneCrypt;
    case SiteProtocol::Ssh: return TCryptType::SSH;
    case SiteProtocol::Telnets: return TCryptType::SSL;
  }
  return TCryptType::NoneCrypt;
}

}  // namespace quill
