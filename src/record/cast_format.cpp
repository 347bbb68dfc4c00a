#include "record/cast_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "record/json_value.h"

namespace quill {

std::string CastHeaderLine(const CastHeader& header) {
  std::string line = "{\"version\": 2, \"width\": " + std::to_string(header.width) +
                     ", \"height\": " + std::to_string(header.height) +
                     ", \"timestamp\": " + std::to_string(header.timestamp) + ", \"title\": ";
  AppendJsonString(line, header.title);
  line += ", \"env\": {\"TERM\": ";
  AppendJsonString(line, header.term);
  line += "}}";
  return line;
}

namespace {

constexpr size_t kMaxSeconds = 32;

char* WriteSeconds(char* out, double seconds) {
  return std::to_chars(out, out + kMaxSeconds, seconds, std::chars_format::fixed, 6).ptr;
}

}  // namespace

void AppendCastEvent(std::string& out, double seconds, std::string_view code, std::string_view data) {
  char time[kMaxSeconds];
  out += '[';
  out.append(time, WriteSeconds(time, seconds));
  out += ", ";
  AppendJsonString(out, code);
  out += ", ";
  AppendJsonString(out, data);
  out += "]\n";
}

char* StartCastEvent(char* out, double seconds, char code) {
  static_assert(kMaxCastEventStart >= 1 + kMaxSeconds + 8);
  *out++ = '[';
  out = WriteSeconds(out, seconds);
  const char rest[] = {',', ' ', '"', code, '"', ',', ' ', '"'};
  std::memcpy(out, rest, sizeof rest);
  return out + sizeof rest;
}

namespace {

int Dimension(const JsonValue& header, std::string_view name, int fallback) {
  const JsonValue* value = header.Member(name);
  if (!value) return fallback;
  if (value->kind != JsonValue::Kind::Number || value->number < 1 || value->number > 10000)
    throw JsonError(std::string(name) + " is not a size");
  return int(value->number);
}

CastHeader ParseHeader(std::string_view line) {
  const JsonValue json = ParseJson(line);
  if (json.kind != JsonValue::Kind::Object) throw JsonError("the header is not a JSON object");
  const JsonValue* version = json.Member("version");
  if (!version || version->kind != JsonValue::Kind::Number) throw JsonError("the header has no version");
  if (version->number != 2) throw JsonError("only asciicast version 2 is read");
  CastHeader header;
  header.width = Dimension(json, "width", header.width);
  header.height = Dimension(json, "height", header.height);
  if (const JsonValue* v = json.Member("timestamp"); v && v->kind == JsonValue::Kind::Number && std::fabs(v->number) < 1e18)
    header.timestamp = int64_t(v->number);
  if (const JsonValue* v = json.Member("idle_time_limit"); v && v->kind == JsonValue::Kind::Number && v->number > 0)
    header.idleTimeLimit = v->number;
  if (const JsonValue* v = json.Member("title"); v && v->kind == JsonValue::Kind::String) header.title = v->text;
  if (const JsonValue* env = json.Member("env"))
    if (const JsonValue* v = env->Member("TERM"); v && v->kind == JsonValue::Kind::String) header.term = v->text;
  return header;
}

CastEvent ParseEvent(std::string_view line) {
  JsonValue json = ParseJson(line);
  if (json.kind != JsonValue::Kind::Array || json.items.size() < 3) throw JsonError("an event is [time, code, data]");
  JsonValue& time = json.items[0];
  if (time.kind != JsonValue::Kind::Number || !(time.number >= 0) || !std::isfinite(time.number))
    throw JsonError("the event time is not a number of seconds");
  if (json.items[1].kind != JsonValue::Kind::String) throw JsonError("the event code is not a string");
  if (json.items[2].kind != JsonValue::Kind::String) throw JsonError("the event data is not a string");
  return {time.number, std::move(json.items[1].text), std::move(json.items[2].text)};
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

CastRecording ReadCast(std::string_view text) {
  CastRecording recording;
  bool haveHeader = false;
  int lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    const bool complete = end != std::string_view::npos;
    const std::string_view line = text.substr(pos, complete ? end - pos : std::string_view::npos);
    pos = complete ? end + 1 : text.size();
    ++lineNumber;
    if (IsBlank(line)) continue;
    try {
      if (!haveHeader)
        recording.header = ParseHeader(line);
      else
        recording.events.push_back(ParseEvent(line));
      haveHeader = true;
    } catch (const JsonError& error) {
      if (!complete && haveHeader) break;  // the last write was cut short
      throw CastFormatError(lineNumber, error.what());
    }
  }
  if (!haveHeader) throw CastFormatError(lineNumber + 1, "no asciicast header");
  return recording;
}

bool LooksLikeCast(std::string_view text) {
  const std::string_view first = text.substr(0, text.find('\n'));
  try {
    ParseHeader(first);
    return true;
  } catch (const JsonError&) {
    return false;
  }
}

}  // namespace quill
