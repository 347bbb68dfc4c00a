// quillmere: the desktop program. Optional arguments: a host name to open by Telnet, or
// --site NAME, a site of the site book; each further --site NAME opens on a page of its own.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <thread>

#include "app/early_site.h"
#include "app/png_icons.h"
#include "app/telnet_form.h"

int main(int argc, char** argv) {
  // Fontconfig reads its configuration, dozens of XML files, while Qt connects to the
  // display: the window's first text would otherwise wait for it on this thread.
  std::thread fontconfig([] { FcInit(); });
  // The host's first screen comes while Qt connects to the display and the window is built.
  quill::ConnectFirstSiteEarly(argc, argv);
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Quillmere"));
  QApplication::setApplicationName(QStringLiteral("QuillmereTelnet"));
  QApplication::setDesktopFileName(QStringLiteral("quillmere"));
  QApplication::setStyle(new quill::PngIconStyle);
  quill::SetWindowIconSoon(QStringLiteral(":/quillmere.png"));

  fontconfig.join();
  quill::TTelnetForm TelnetForm{quill::SettingsStore()};
  TelnetForm.LoadSettings();
  TelnetForm.show();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() >= 3 && arguments.size() % 2 == 1 && arguments[1] == QLatin1String("--site")) {
    QStringList names;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2)
      if (arguments[i] == QLatin1String("--site")) names << arguments[i + 1];
    TelnetForm.ConnectSitesFromCommandLine(names);
  } else if (arguments.size() == 2)
    TelnetForm.ConnectFromCommandLine(arguments[1]);
  return QApplication::exec();
}
