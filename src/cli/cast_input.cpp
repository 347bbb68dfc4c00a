#include "cli/cast_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/options.h"

namespace quill::cli {

std::optional<CastRecording> ReadCastInput(const std::string& path) {
  if (path == "-") return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ArgumentError("cannot read " + path + ": " + std::strerror(errno));
  char start[4096];
  file.read(start, sizeof start);
  const bool named = path.size() > 5 && path.ends_with(".cast");
  if (!named && !LooksLikeCast(std::string_view(start, size_t(file.gcount())))) return std::nullopt;
  file.clear();
  file.seekg(0);
  std::ostringstream text;
  text << file.rdbuf();
  try {
    return ReadCast(text.str());
  } catch (const CastFormatError& error) {
    throw ArgumentError(path + ": " + error.what());
  }
}

void FeedCast(SessionCore& core, const CastRecording& recording, size_t chunk, const std::function<bool()>& stopped) {
  for (const CastEvent& event : recording.events) {
    if (event.code != "o") continue;
    for (size_t pos = 0; pos < event.data.size() && !stopped();) {
      const size_t n = std::min({chunk, event.data.size() - pos, core.ReceiveRoom().size()});
      std::memcpy(core.ReceiveRoom().data(), event.data.data() + pos, n);
      core.ProcessReceived(int(n));
      pos += n;
    }
  }
}

}  // namespace quill::cli
