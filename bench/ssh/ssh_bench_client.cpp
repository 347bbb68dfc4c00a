// The handler's side of ssh_vs_openssh.sh: logs in to an SSH server on 127.0.0.1
// through TSSHHandler, streams the shell's output to stdout as it arrives and,
// given a command, types it once the shell has shown its first output.
//   ssh_bench_client PORT USER [COMMAND]      password in $SSHPASS
// The host key is accepted for this connection only, as OpenSSH's client is run
// with StrictHostKeyChecking=no and no known-hosts file.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "ssh_socket_driver.h"

namespace {

void WriteToStdout(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written <= 0) std::exit(1);  // the harness has stopped reading
    text.remove_prefix(static_cast<size_t>(written));
  }
}

int Run(int argc, char** argv) {
  const char* password = std::getenv("SSHPASS");
  if (argc < 3 || argc > 4 || password == nullptr) {
    std::fprintf(stderr, "usage: SSHPASS=... ssh_bench_client PORT USER [COMMAND]\n");
    return 2;
  }
  quill::SshSocketDriver::Options options;
  options.port = static_cast<uint16_t>(std::atoi(argv[1]));
  options.user = argv[2];
  options.password = password;
  options.knownHostsPath = "/dev/null";
  options.outputSink = WriteToStdout;
  quill::SshSocketDriver ssh(options);

  using std::chrono::seconds;
  if (!ssh.WaitForOutputBytes(1, seconds(30))) {
    std::fprintf(stderr, "no shell output: %s\n", ssh.FinalMessage().c_str());
    return 1;
  }
  if (argc == 4) ssh.Type(std::string(argv[3]) + "\r");
  ssh.WaitForEnd(seconds(600));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "ssh_bench_client: %s\n", error.what());
    return 1;
  }
}
