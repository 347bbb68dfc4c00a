#pragma once
#include "cli/commands.h"

namespace quill::cli {

// quillmere-cli sites: the site book (list, add, remove, export, import); passwords go
// to the keyring.
extern const Command kSitesCommand;

}  // namespace quill::cli
