#pragma once
// The connect dialog: host, port name and port, terminal type and language of a new
// connection. Each request builds a fresh one with the design contents.
#include <QDialog>
#include <QString>
#include <QStringList>

#include "app/host_entry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quill {

class TfrmOpen : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOpen(QWidget* parent = nullptr);

  // Fills the boxes from the history and the held parameters (trimming FHost and FTerm)
  // without counting as a change. Returns false when an entry's port is not a number,
  // with that port text in badPort.
  bool Fill(const QStringList& history, ConnectionParams& params, QString& badPort);

  // After OK: host, terminal, language (when an item is chosen) and protocol into
  // params. The port text is left to the caller, which asks for SSH credentials first.
  void TakeChoice(ConnectionParams& params) const;

  // The change handlers: the Connect button needs a host and a terminal type; choosing
  // a port name sets its port.
  void cbxHostNamesChange();
  void cbxPortNameChange();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QComboBox* cbxHostNames;
  QComboBox* cbxPortName;
  QComboBox* cbxTermTypes;
  QComboBox* cbxLang;
  QPushButton* Button1;
  QPushButton* Button2;
  QLineEdit* edtPort;
};

}  // namespace quill
