#pragma once
// A real SSH server for one test: started in its own temporary folder on a free
// loopback port by a script of tests/interop/peers, stopped by process id when
// the object goes away.
#include <cstdint>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace quill {

class PeerServer {
 public:
  // "sshd_peer.sh" with {"legacy"} or {"modern"}, or "paramiko_peer.sh" with {};
  // extraEnvironment lines such as "SSHD_EXTRA=RekeyLimit 1M". Throws
  // std::runtime_error with the script's output when the server does not start.
  PeerServer(const std::string& script, const std::vector<std::string>& modeArguments,
             const std::vector<std::string>& extraEnvironment = {});
  ~PeerServer();
  PeerServer(const PeerServer&) = delete;
  PeerServer& operator=(const PeerServer&) = delete;

  uint16_t Port() const { return port_; }
  // The folder the script keeps the server's keys, configuration and log in.
  std::string ServerFolder() const { return folder_.Path() + "/server"; }
  // Stops the server, deletes its host keys and starts it again on the same port:
  // the same server with a new key.
  void ReplaceHostKey();

 private:
  void Start();
  void Stop();

  std::string script_;
  std::vector<std::string> modeArguments_;
  std::vector<std::string> environment_;
  ScratchFolder folder_;
  uint16_t port_ = 0;
};

// The folder holding the peer scripts.
std::string PeerScriptsFolder();

// Makes the login account the sshd peer accepts; throws when that fails.
void MakeTestUser();

}  // namespace quill
