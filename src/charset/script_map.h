#pragma once
// Simplified <-> traditional mapping, one character at a time, on OpenCC's dictionaries.
#include <memory>
#include <string>
#include <string_view>

namespace quill::charset {

enum class ChineseScript { Traditional, Simplified };

struct OpenCCCloser {
  void operator()(void* handle) const;
};
using OpenCCPtr = std::unique_ptr<void, OpenCCCloser>;

// Opens an OpenCC configuration such as "s2t.json" from OpenCC's data folder.
// Throws CharsetUnavailable naming it when it or a dictionary it names is missing.
OpenCCPtr OpenScriptDictionary(const char* configName);

// The dictionary for a target script ("s2t.json" / "t2s.json"), opened once.
void* ScriptDictionary(ChineseScript target);

// Each character is mapped on its own: no phrase segmentation, so a character's
// result never depends on its neighbours.
std::u16string MapToScript(std::u16string_view text, ChineseScript target);

}  // namespace quill::charset
