#include "cli/replay_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "cli/cast_input.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/qt_tool.h"
#include "cli/screen_output.h"
#include "export/ansi_screen.h"
#include "export/html_screen.h"
#include "text/visible_text.h"
#include "record/session_recorder.h"
#include "session/core/session_core.h"

namespace quill::cli {

const std::string_view kReplayUsage =
    "replay [--lang big5|gb|utf8|uao] [--chunk N] [--repeat N] [--format text|cells|png|html|ans|none] "
    "[--output FILE] [--font FAMILY] [--font-size PIXELS] [--row-spacing N] [--blink-phase 0|1] "
    "[--scale N] [--replies FILE] [--term TYPE] [--log FILE] [--record FILE.cast] FILE|-";

namespace {

enum class ScreenFormat { Text, Cells, Png, Html, Ans, None };

struct ReplayOptions {
  TLangType lang = TLangType::Big5;
  long chunk = SessionCore::kMaxRead;
  long repeat = 1;
  ScreenFormat format = ScreenFormat::Text;
  std::string repliesFile;
  std::string termType;
  std::string logFile;
  std::string recordFile;
  std::string input;
  PictureOptions picture;
  bool help = false;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

ScreenFormat ParseFormat(std::string_view value) {
  if (value == "text") return ScreenFormat::Text;
  if (value == "cells") return ScreenFormat::Cells;
  if (value == "png") return ScreenFormat::Png;
  if (value == "html") return ScreenFormat::Html;
  if (value == "ans") return ScreenFormat::Ans;
  if (value == "none") return ScreenFormat::None;
  throw ArgumentError("--format takes text, cells, png, html, ans or none, not '" + std::string(value) + "'");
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
    else if (name == "--record") options.recordFile = reader.Value();
    else if (!ParsePictureOption(name, reader, options.picture)) throw ArgumentError("unknown option " + std::string(name));
  }
  if (!haveInput && !options.help) throw ArgumentError("no input file (FILE, or - for standard input)");
  if ((options.format == ScreenFormat::Png) != !options.picture.output.empty() && !options.help)
    throw ArgumentError("--format png and --output FILE go together");
  return options;
}

// Opens the input for Feed. --repeat reads it again from the start; input that cannot
// be rewound (a pipe) is first copied to a temporary file.
File OpenInput(const std::string& path, long repeat) {
  File file = path == "-" ? File(stdin, +[](std::FILE*) { return 0; }) : File(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw ArgumentError("cannot read " + path + ": " + std::strerror(errno));
  struct stat info {};
  if (repeat == 1 || (::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode))) return file;
  const auto copyFailed = [] { return ArgumentError(std::string("cannot copy the input: ") + std::strerror(errno)); };
  File copy(std::tmpfile(), &std::fclose);
  if (!copy) throw copyFailed();
  char block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file.get())) > 0)
    if (std::fwrite(block, 1, n, copy.get()) != n) throw copyFailed();
  if (std::ferror(file.get())) throw ArgumentError("cannot read " + path + ": " + std::strerror(errno));
  std::rewind(copy.get());
  return copy;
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
    // The message quotes the byte that failed: a host's byte.
    std::fprintf(stderr, "quillmere-cli replay: %s\n", VisibleText(Utf16ToUtf8(message)).c_str());
    closed_ = true;
  }
  void LogFailed(std::string_view message) override {
    std::fprintf(stderr, "quillmere-cli replay: %.*s\n", int(message.size()), message.data());
  }

 private:
  std::FILE* replies_;
  bool closed_ = false;
};

// The input is read as the session reads its socket: straight into the receive buffer
// after the held bytes, at most --chunk bytes a read, so a replay needs no room for it.
void Feed(SessionCore& core, const ReplayHost& host, std::FILE* input, const ReplayOptions& options) {
  const size_t readSize = size_t(std::min<long>(options.chunk, SessionCore::kMaxRead));
  for (long round = 0; round < options.repeat && !host.Closed(); ++round) {
    if (round > 0) std::rewind(input);
    size_t n;
    while (!host.Closed() && (n = std::fread(core.ReceiveRoom().data(), 1, readSize, input)) > 0)
      core.ProcessReceived(int(n));
    if (std::ferror(input)) throw ArgumentError("cannot read " + options.input + ": " + std::strerror(errno));
  }
}

// --record: the replayed reads recorded as a session's would be.
std::unique_ptr<SessionRecorder> StartRecorder(SessionCore& core, const std::string& path) {
  if (path.empty()) return nullptr;
  CastHeader header;
  header.timestamp = std::time(nullptr);
  header.term = core.TermType().empty() ? "ansi" : core.TermType();
  auto recorder = std::make_unique<SessionRecorder>(path, header, false, [](const std::string& message) {
    std::fprintf(stderr, "quillmere-cli replay: %s\n", message.c_str());
  });
  core.SetReceiveTap(recorder.get());
  return recorder;
}

void PrintScreen(const Terminal& terminal, ScreenFormat format, const PictureOptions& picture, PicturePainter paint) {
  if (format == ScreenFormat::None) return;
  if (format == ScreenFormat::Png) return paint(terminal, picture);
  const std::string out = format == ScreenFormat::Text   ? ScreenText(terminal)
                          : format == ScreenFormat::Html ? ScreenHtml(terminal)
                          : format == ScreenFormat::Ans  ? ScreenAnsi(terminal)
                                                         : ScreenCellsJson(terminal);
  std::fwrite(out.data(), 1, out.size(), stdout);
}

}  // namespace

int RunReplay(std::span<char* const> args, PicturePainter paint) {
  try {
    const ReplayOptions options = ParseOptions(args);
    if (options.help) {
      std::printf("usage: quillmere-cli %.*s\n", int(kReplayUsage.size()), kReplayUsage.data());
      return 0;
    }
    // Before anything is read: the Qt tool reads the input itself.
    if (options.format == ScreenFormat::Png && !paint) return RunInQtTool("replay", args);
    const std::optional<CastRecording> recording = ReadCastInput(options.input);
    const File input = recording ? File(nullptr, &std::fclose) : OpenInput(options.input, options.repeat);
    File replies(nullptr, &std::fclose);
    if (!options.repliesFile.empty()) {
      replies.reset(std::fopen(options.repliesFile.c_str(), "wb"));
      if (!replies) throw ArgumentError("cannot write " + options.repliesFile + ": " + std::strerror(errno));
    }
    ReplayHost host(replies.get());
    const auto core = std::make_unique<SessionCore>(host);
    core->Term().LangType = recording ? TLangType::UTF8 : options.lang;
    core->SetTermType(options.termType);
    if (!options.logFile.empty()) core->StartLog(options.logFile);
    const std::unique_ptr<SessionRecorder> recorder = StartRecorder(*core, options.recordFile);
    if (recording) {
      for (long round = 0; round < options.repeat; ++round)
        FeedCast(*core, *recording, size_t(options.chunk), [&] { return host.Closed(); });
    } else {
      Feed(*core, host, input.get(), options);
    }
    core->StopLog();
    PrintScreen(core->Term(), options.format, options.picture, paint);
    return host.Closed() ? 1 : 0;
  } catch (const ArgumentError& error) {
    std::fprintf(stderr, "quillmere-cli replay: %s\n", error.what());
  } catch (const RecordFileError& error) {
    std::fprintf(stderr, "quillmere-cli replay: %s\n", error.what());
  } catch (const LogFileError& error) {
    std::fprintf(stderr, "quillmere-cli replay: %s\n", error.what());
  }
  return kBadArguments;
}

}  // namespace quill::cli
