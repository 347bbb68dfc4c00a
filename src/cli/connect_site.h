#pragma once
// connect --site NAME: the session's settings from the site book.
#include <string>

#include "cli/connect_options.h"
#include "sites/site.h"

namespace quill::cli {

// Sets the protocol, host, port, lang, term and user from the site (options given on
// the command line win) and, without --password-file, the password from the keyring
// (no keyring: its notice on stderr, and the session asks). Returns the site with the
// options given applied. Throws ArgumentError for an unknown site or an unreadable
// book. Needs a QCoreApplication.
Site ApplySite(ConnectOptions& options, std::string& password);

// The password of the site's proxy from the keyring; empty for a proxy without a user,
// or none stored.
std::string ProxyPasswordFromKeyring(const Site& site);

}  // namespace quill::cli
