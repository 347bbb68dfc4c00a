#include "cli/replay_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cli/options.h"
#include "cli/screen_output.h"
#include "session/core/session_core.h"

namespace quill::cli {

namespace {

constexpr std::string_view kUsage =
    "replay [--lang big5|gb|utf8] [--chunk N] [--repeat N] [--format text|cells|none] "
    "[--replies FILE] [--term TYPE] [--log FILE] FILE|-";

enum class ScreenFormat { Text, Cells, None };

struct ReplayOptions {
  TLangType lang = TLangType::Big5;
  long chunk = SessionCore::kMaxRead;
  long repeat = 1;
  ScreenFormat format = ScreenFormat::Text;
  std::string repliesFile;
  std::string termType;
  std::string logFile;
  std::string input;
  bool help = false;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

ScreenFormat ParseFormat(std::string_view value) {
  if (value == "text") return ScreenFormat::Text;
  if (value == "cells") return ScreenFormat::Cells;
  if (value == "none") return ScreenFormat::None;
  throw ArgumentError("--format takes text, cells or none, not '" + std::string(value) + "'");
}

ReplayOptions ParseOptions(std::span<char* const> args) {
  ReplayOptions options;
  bool haveInput = false;
  OptionReader reader(args);
  while (reader.Next()) {
    if (!reader.IsOption()) {
      if (haveInput) throw ArgumentError("only one input file is replayed");
      options.input = reader.Plain();
      haveInput = true;
      continue;
    }
    const std::string_view name = reader.Name();
    if (name == "--help") options.help = true;
    else if (name == "--lang") options.lang = ParseLang(name, reader.Value());
    else if (name == "--chunk") options.chunk = ParsePositive(name, reader.Value());
    else if (name == "--repeat") options.repeat = ParsePositive(name, reader.Value());
    else if (name == "--format") options.format = ParseFormat(reader.Value());
    else if (name == "--replies") options.repliesFile = reader.Value();
    else if (name == "--term") options.termType = reader.Value();
    else if (name == "--log") options.logFile = reader.Value();
    else throw ArgumentError("unknown option " + std::string(name));
  }
  if (!haveInput && !options.help) throw ArgumentError("no input file (FILE, or - for standard input)");
  return options;
}

// The whole input in memory, read straight into place: a replay costs the input plus
// the session's fixed size.
struct Input {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
};

Input ReadAll(std::FILE* file, const std::string& path) {
  struct stat info {};
  size_t capacity = 65536;
  if (::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode)) capacity = size_t(info.st_size) + 1;
  Input input{std::make_unique_for_overwrite<uint8_t[]>(capacity), 0};
  while (true) {
    input.size += std::fread(input.bytes.get() + input.size, 1, capacity - input.size, file);
    if (input.size < capacity) break;
    auto larger = std::make_unique_for_overwrite<uint8_t[]>(capacity * 2);
    std::memcpy(larger.get(), input.bytes.get(), input.size);
    input.bytes = std::move(larger);
    capacity *= 2;
  }
  if (std::ferror(file)) throw ArgumentError("cannot read " + path + ": " + std::strerror(errno));
  return input;
}

Input ReadInput(const std::string& path) {
  if (path == "-") return ReadAll(stdin, path);
  File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw ArgumentError("cannot read " + path + ": " + std::strerror(errno));
  return ReadAll(file.get(), path);
}

// Plays the host: replies go to the replies file, a receive failure ends the replay.
class ReplayHost final : public SessionHost {
 public:
  explicit ReplayHost(std::FILE* replies) : replies_(replies) {}

  bool Closed() const { return closed_; }

  void SendBytes(const uint8_t* data, int count) override {
    if (replies_) std::fwrite(data, 1, size_t(count), replies_);
  }
  void Beep(BeepKind) override {}
  void LocalEchoChanged(bool) override {}
  void Repaint(const ScreenDamage&) override {}
  void ReceiveFailed(std::u16string_view message) override {
    std::fprintf(stderr, "quillmere-cli replay: %s\n", Utf16ToUtf8(message).c_str());
    closed_ = true;
  }
  void LogFailed(std::string_view message) override {
    std::fprintf(stderr, "quillmere-cli replay: %.*s\n", int(message.size()), message.data());
  }

 private:
  std::FILE* replies_;
  bool closed_ = false;
};

void Feed(SessionCore& core, const ReplayHost& host, const Input& input, const ReplayOptions& options) {
  for (long round = 0; round < options.repeat && !host.Closed(); ++round) {
    for (size_t offset = 0; offset < input.size && !host.Closed();) {
      const size_t n = std::min(input.size - offset, size_t(options.chunk));
      core.Receive(input.bytes.get() + offset, int(n));
      offset += n;
    }
  }
}

void PrintScreen(const Terminal& terminal, ScreenFormat format) {
  if (format == ScreenFormat::None) return;
  const std::string out = format == ScreenFormat::Text ? ScreenText(terminal) : ScreenCellsJson(terminal);
  std::fwrite(out.data(), 1, out.size(), stdout);
}

int RunReplay(std::span<char* const> args) {
  try {
    const ReplayOptions options = ParseOptions(args);
    if (options.help) {
      std::printf("usage: quillmere-cli %.*s\n", int(kUsage.size()), kUsage.data());
      return 0;
    }
    const Input input = ReadInput(options.input);
    File replies(nullptr, &std::fclose);
    if (!options.repliesFile.empty()) {
      replies.reset(std::fopen(options.repliesFile.c_str(), "wb"));
      if (!replies) throw ArgumentError("cannot write " + options.repliesFile + ": " + std::strerror(errno));
    }
    ReplayHost host(replies.get());
    const auto core = std::make_unique<SessionCore>(host);
    core->Term().LangType = options.lang;
    core->SetTermType(options.termType);
    if (!options.logFile.empty()) core->StartLog(options.logFile);
    Feed(*core, host, input, options);
    core->StopLog();
    PrintScreen(core->Term(), options.format);
    return host.Closed() ? 1 : 0;
  } catch (const ArgumentError& error) {
    std::fprintf(stderr, "quillmere-cli replay: %s\n", error.what());
  } catch (const LogFileError& error) {
    std::fprintf(stderr, "quillmere-cli replay: %s\n", error.what());
  }
  return kBadArguments;
}

}  // namespace

const Command kReplayCommand{"replay", kUsage, &RunReplay};

}  // namespace quill::cli
