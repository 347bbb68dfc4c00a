#include "cli/connect_options.h"

#include <QString>
#include <charconv>

#include "cli/options.h"

namespace quill::cli {

namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

TCryptType ParseProtocol(std::string_view value) {
  if (value == "telnet") return TCryptType::NoneCrypt;
  if (value == "ssh") return TCryptType::SSH;
  if (value == "ssl") return TCryptType::SSL;
  if (value == "ws") return TCryptType::WS;
  if (value == "wss") return TCryptType::WSS;
  throw ArgumentError("the protocol is telnet, ssh, ssl, ws or wss, not " + Quoted(value));
}

uint16_t ParsePort(std::string_view value) {
  unsigned port = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
  if (error != std::errc() || end != value.data() + value.size() || port < 1 || port > 65535)
    throw ArgumentError("the port is a number from 1 to 65535, not " + Quoted(value));
  return uint16_t(port);
}

std::u16string Utf16FromUtf8(std::string_view text) {
  const QString decoded = QString::fromUtf8(text.data(), qsizetype(text.size()));
  if (decoded.toUtf8() != QByteArray(text.data(), qsizetype(text.size())))
    throw ArgumentError("the text " + Quoted(text) + " is not UTF-8");
  return {reinterpret_cast<const char16_t*>(decoded.utf16()), size_t(decoded.size())};
}

}  // namespace

ConnectOptions ParseConnectOptions(std::span<char* const> args) {
  ConnectOptions options;
  std::vector<std::string_view> plain;
  OptionReader reader(args);
  while (reader.Next()) {
    if (!reader.IsOption()) {
      plain.push_back(reader.Plain());
      continue;
    }
    const std::string_view name = reader.Name();
    if (name == "--help") options.help = true;
    else if (name == "--user") options.user = reader.Value();
    else if (name == "--password-file") options.passwordFile = reader.Value();
    else if (name == "--lang") {
      options.lang = ParseLang(name, reader.Value());
      options.langGiven = true;
    } else if (name == "--term") {
      options.termType = reader.Value();
      options.termGiven = true;
    }
    else if (name == "--site") options.site = reader.Value();
    else if (name == "--timeout") options.timeoutSeconds = ParsePositive(name, reader.Value());
    else if (name == "--format") {
      const std::string_view value = reader.Value();
      if (value != "text" && value != "cells") throw ArgumentError("--format takes text or cells, not " + Quoted(value));
      options.cellsFormat = value == "cells";
    }
    else if (name == "--expect") options.steps.push_back({ConnectStep::Expect, Utf16FromUtf8(reader.Value())});
    else if (name == "--send") options.steps.push_back({ConnectStep::Send, KeyText(reader.Value())});
    else if (name == "--wait") options.steps.push_back({ConnectStep::Wait, {}, ParsePositive(name, reader.Value())});
    else if (name == "--known-hosts") options.knownHostsFile = reader.Value();
    else if (name == "--accept-new-host-key") options.acceptNewHostKey = true;
    else if (name == "--ca-file") options.caFile = reader.Value();
    else if (name == "--identity") options.identityFiles.emplace_back(reader.Value());
    else if (name == "--passphrase-file") options.passphraseFile = reader.Value();
    else if (name == "--no-agent") options.noAgent = true;
    else if (name == "--record") options.recordFile = reader.Value();
    else if (name == "--record-input") options.recordInput = true;
    else if (name == "--path") {
      options.path = reader.Value();
      options.pathGiven = true;
      if (!options.path.starts_with('/')) throw ArgumentError("--path starts with '/', not " + Quoted(options.path));
    } else if (name == "--origin") {
      options.origin = reader.Value();
      options.originGiven = true;
    }
    else if (name == "--proxy") options.proxy = reader.Value();
    else if (name == "--proxy-password-file") options.proxyPasswordFile = reader.Value();
    else throw ArgumentError("unknown option " + std::string(name));
  }
  if (options.help) return options;
  if (options.timeoutSeconds > 86400) throw ArgumentError("--timeout is at most 86400 seconds");
  for (const ConnectStep& step : options.steps)
    if (step.seconds > 86400) throw ArgumentError("--wait is at most 86400 seconds");
  if (!options.site.empty()) {
    if (!plain.empty()) throw ArgumentError("connect --site takes no protocol, host or port");
    return options;
  }
  if (!options.proxyPasswordFile.empty() && options.proxy.empty())
    throw ArgumentError("--proxy-password-file needs --proxy");
  if (plain.size() != 3) throw ArgumentError("connect takes a protocol, a host and a port (or --site NAME)");
  options.protocol = ParseProtocol(plain[0]);
  options.host = plain[1];
  if (options.host.empty()) throw ArgumentError("the host name is empty");
  options.port = ParsePort(plain[2]);
  const bool webSocket = options.protocol == TCryptType::WS || options.protocol == TCryptType::WSS;
  if (!webSocket && (options.pathGiven || options.originGiven))
    throw ArgumentError("--path and --origin serve ws and wss only");
  return options;
}

}  // namespace quill::cli
