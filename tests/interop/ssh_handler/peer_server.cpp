#include "peer_server.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "loopback_socket.h"

extern char** environ;

namespace quill {
namespace {

struct ScriptResult {
  int exitCode;
  std::string output;  // standard output and error together
};

// Runs "bash SCRIPT ARGS..." with extra environment entries and collects its output.
ScriptResult RunScript(const std::string& script, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> argv = {"/bin/bash", PeerScriptsFolder() + "/" + script};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argvPointers;
  for (auto& arg : argv) argvPointers.push_back(arg.data());
  argvPointers.push_back(nullptr);

  std::vector<std::string> environment = extraEnvironment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  std::vector<char*> environmentPointers;
  for (auto& entry : environment) environmentPointers.push_back(entry.data());
  environmentPointers.push_back(nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
    _exit(127);
  }
  close(pipeFds[1]);
  // The script's server keeps no copy of the pipe (its output goes to a log),
  // so end of file comes when the script itself ends.
  ScriptResult result{-1, {}};
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) result.output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace

std::string PeerScriptsFolder() { return QM_PEER_SCRIPTS_DIR; }

void MakeTestUser() {
  const ScriptResult result = RunScript("make_test_user.sh", {}, {});
  if (result.exitCode != 0) throw std::runtime_error("make_test_user.sh: " + result.output);
}

PeerServer::PeerServer(const std::string& script, const std::vector<std::string>& modeArguments,
                       const std::vector<std::string>& extraEnvironment)
    : script_(script), modeArguments_(modeArguments), environment_(extraEnvironment) {
  port_ = FreeLoopbackPort();
  Start();
}

PeerServer::~PeerServer() { Stop(); }

void PeerServer::ReplaceHostKey() {
  Stop();
  for (const auto& entry : std::filesystem::directory_iterator(ServerFolder())) {
    if (entry.path().filename().string().find("key") != std::string::npos) {
      std::filesystem::remove(entry.path());
    }
  }
  Start();
}

void PeerServer::Start() {
  std::vector<std::string> arguments = {"start"};
  if (script_ == "sshd_peer.sh") {  // start MODE PORT DIR
    arguments.insert(arguments.end(), modeArguments_.begin(), modeArguments_.end());
    arguments.push_back(std::to_string(port_));
    arguments.push_back(ServerFolder());
  } else {  // start PORT DIR [ARGS]
    arguments.push_back(std::to_string(port_));
    arguments.push_back(ServerFolder());
    arguments.insert(arguments.end(), modeArguments_.begin(), modeArguments_.end());
  }
  const ScriptResult result = RunScript(script_, arguments, environment_);
  if (result.exitCode != 0) {
    throw std::runtime_error(script_ + " did not start: " + result.output);
  }
}

void PeerServer::Stop() { RunScript(script_, {"stop", ServerFolder()}, {}); }

}  // namespace quill
