#pragma once
// The arguments of quillmere-cli sites.
#include <span>
#include <string>

#include "sites/site.h"

namespace quill::cli {

struct SitesOptions {
  enum Action { List, Add, Remove, Export, Import } action = List;
  Site site;                 // add: the site; remove: its name
  std::string passwordFile;  // add: the password for the keyring
  std::string proxyPasswordFile;  // add: the site's proxy password for the keyring
  std::string file;          // export, import
  bool replace = false;      // add, import: a site of the same name is replaced
  bool help = false;
};

// Throws ArgumentError.
SitesOptions ParseSitesOptions(std::span<char* const> args);

}  // namespace quill::cli
