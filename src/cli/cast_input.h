#pragma once
// Replay input that is an asciicast v2 recording: its "o" events in order are what the
// host sent. Their text is UTF-8, so they are replayed through a UTF-8 session.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "record/cast_format.h"
#include "session/core/session_core.h"

namespace quill::cli {

// The recording in path when it is one (named .cast, or starting with an asciicast v2
// header); nothing for other input and for standard input. Throws ArgumentError when a
// recording cannot be read.
std::optional<CastRecording> ReadCastInput(const std::string& path);

// Each "o" event as reads of at most chunk bytes, until stopped says so.
void FeedCast(SessionCore& core, const CastRecording& recording, size_t chunk, const std::function<bool()>& stopped);

}  // namespace quill::cli
