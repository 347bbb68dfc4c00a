#pragma once
// A QApplication on Qt's offscreen platform for the whole test program, answers to
// modal dialogs, a main window over a settings file in a temporary folder, and a
// loopback Telnet host.
#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTest>
#include <functional>
#include <ostream>
#include <memory>

#include "app/telnet_form.h"

// Test failures show text, not code units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quill::test {

// Runs the event loop until done() holds or timeoutMs pass.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) { return QTest::qWaitFor(done, timeoutMs); }

// Runs act on the next modal dialog that opens (within timeoutMs), which act must
// close. The text of each message box seen is recorded in Answers().
void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs = 5000);
// Closes every message box that opens from now on with its default button,
// recording "caption|text".
class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  const QStringList& Boxes() const { return boxes_; }

 private:
  QStringList boxes_;
  class QTimer* timer_;
};

// The caption and text of a message box, "caption|text".
QString BoxText(QWidget* box);

struct FormFixture {
  QTemporaryDir folder;
  QString SettingsPath() const { return folder.filePath(QStringLiteral("QuillmereTelnet.ini")); }
  std::unique_ptr<TTelnetForm> MakeForm();  // LoadSettings done, not shown
};

// A Telnet host on 127.0.0.1 that accepts any number of sessions and keeps them open.
class LoopbackHosts {
 public:
  LoopbackHosts();
  quint16 Port() const { return server_.serverPort(); }
  int Accepted() const { return accepted_; }
  // The session accepted last (nullptr before the first).
  QTcpSocket* Newest() const;
  void CloseAll();

 private:
  QTcpServer server_;
  int accepted_ = 0;
};

}  // namespace quill::test
