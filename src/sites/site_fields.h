#pragma once
// A site as named text fields: the keys and values of its group in the site file, and of
// its line in `quillmere-cli sites list`. Texts of keys are written with the escapes of
// text/key_text.h; nothing here is a password.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sites/site.h"

namespace quill {

using SiteFields = std::vector<std::pair<std::string_view, std::string>>;

// Every field, in a fixed order: name, address, then the settings.
SiteFields WriteSiteFields(const Site& site);

// The site from its fields (value returns nullopt for a missing key). A missing name or
// address, or any value that breaks its rule, throws SiteError naming the key; a missing
// setting takes its default.
Site ReadSiteFields(const std::function<std::optional<std::string>(std::string_view key)>& value);

bool IsSiteFieldKey(std::string_view key);

// name TAB address TAB lang, then TAB key=value for each other field in the order of
// WriteSiteFields. Names and values hold no tab (controls are refused or escaped).
std::string SiteListLine(const Site& site);

}  // namespace quill
