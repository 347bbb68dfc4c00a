// The session as the window drives it while its host-key dialog is open: connects by SSH
// to 127.0.0.1:PORT with an empty known-hosts file, and on the question runs an event
// loop of its own that is never answered (a modal dialog left open). For the memory
// benchmark; the script ends it.
//
//   host_key_wait PORT KNOWN_HOSTS
#include <QCoreApplication>
#include <QEventLoop>
#include <cstdio>
#include <cstdlib>

#include "session/session.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: host_key_wait PORT KNOWN_HOSTS\n");
    return 2;
  }
  QCoreApplication app(argc, argv);
  quill::TelnetSession session;
  session.WriteCryptType(quill::TCryptType::SSH);
  session.SetKnownHostsFile(argv[2]);
  session.SetSshAuthOptions({});
  QObject::connect(&session, &quill::TelnetSession::hostKeyQuestion, [] {
    std::printf("question\n");
    std::fflush(stdout);
    QEventLoop dialog;
    dialog.exec();
  });
  QObject::connect(&session, &quill::TelnetSession::disconnected, [] {
    std::printf("disconnected\n");
    std::fflush(stdout);
  });
  session.Connect(QStringLiteral("127.0.0.1"), quint16(std::atoi(argv[1])), "bench", "bench");
  return app.exec();
}
