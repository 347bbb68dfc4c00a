#pragma once
// The arguments of quillmere-cli connect.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/session_types.h"
#include "terminal/session_types.h"

namespace quill::cli {

struct ConnectStep {
  enum Kind { Expect, Send, Wait } kind;
  std::u16string text;  // Send: escapes already decoded
  long seconds = 0;     // Wait
};

struct ConnectOptions {
  TCryptType protocol = TCryptType::NoneCrypt;
  std::string host;
  uint16_t port = 0;
  std::string user;
  std::string passwordFile;
  TLangType lang = TLangType::Big5;
  std::string termType = "ansi";
  long timeoutSeconds = 10;
  bool cellsFormat = false;
  std::vector<ConnectStep> steps;
  std::string knownHostsFile;
  bool acceptNewHostKey = false;
  std::vector<std::string> identityFiles;  // SSH key files, tried in order
  std::string passphraseFile;
  bool noAgent = false;
  std::string caFile;
  std::string path = "/";    // WS, WSS
  std::string origin;        // WS, WSS: no Origin header when empty
  std::string proxy;         // a proxy address (see sites/proxy_address.h)
  std::string proxyPasswordFile;
  bool originGiven = false;
  bool pathGiven = false;
  std::string site;  // --site: the rest from the site book; --lang, --term, --user given win
  bool langGiven = false;
  bool termGiven = false;
  std::string recordFile;  // --record: an asciicast v2 recording of the session
  bool recordInput = false;  // --record-input: typed keys in it too
  bool help = false;
};

// Throws ArgumentError.
ConnectOptions ParseConnectOptions(std::span<char* const> args);

}  // namespace quill::cli
