#pragma once
// The About box: the program, its version and the machine's memory.
#include <QDialog>

class QLabel;

namespace quill {

class TfrmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  // Fills the two memory labels from one reading of the memory status.
  void UpdateMemoryLabels();

  QLabel* Label1;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
};

// Total memory in KiB with the locale's thousands separator, as "16,318,916 KB".
QString MemorySizeText(uint64_t kib);

}  // namespace quill
