// quillmere: the desktop program. One optional argument, a host name to open by Telnet.
#include <QApplication>
#include <QIcon>

#include "app/telnet_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quillmere"));
  QApplication::setApplicationName(QStringLiteral("QuillmereTelnet"));
  QApplication::setDesktopFileName(QStringLiteral("quillmere"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmere.png")));

  quill::TTelnetForm TelnetForm{quill::SettingsStore()};
  TelnetForm.LoadSettings();
  TelnetForm.show();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() == 2) TelnetForm.ConnectFromCommandLine(arguments[1]);
  return QApplication::exec();
}
