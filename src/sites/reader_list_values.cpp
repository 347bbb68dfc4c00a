#include "sites/reader_list_values.h"

#include "bbs/reader_lists.h"
#include "sites/site.h"

namespace quill {

std::u16string CheckedHighlights(std::string_view key, std::u16string text) {
  try {
    ReaderLists::Parse({}, text);
  } catch (const ReaderListError& error) {
    throw SiteError(std::string(key) + ": " + error.what());
  }
  return text;
}

}  // namespace quill
