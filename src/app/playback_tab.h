#pragma once
// A page that plays a recording through its terminal: what the host sent, in time, with
// a bar over the bottom of the terminal (play/pause, jumps of 10 s, speed 0.25x-16x,
// a time slider, idle gaps capped at 2 s unless unticked). Keys go to the bar, never to
// a host: Space plays or pauses, Left and Right jump, Up and Down change the speed,
// Home and End go to the start and the end. Going back replays from the start.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "record/cast_format.h"
#include "record/cast_timeline.h"
#include "terminal/session_types.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

namespace quill {

class TQuillmereTelnet;

class PlaybackTab final : public QObject {
  Q_OBJECT

 public:
  static constexpr double kIdleCap = 2.0;
  static constexpr double kJump = 10.0;

  // Starts playing at once. view's page must not hold a session.
  PlaybackTab(TQuillmereTelnet& view, CastRecording recording);
  // Gives the page back with the character set and wrap it had.
  ~PlaybackTab() override;

  bool Playing() const { return playing_; }
  void SetPlaying(bool playing);
  double Position() const { return position_; }
  double Duration() const { return timeline_->Duration(); }
  double Speed() const;
  void SeekTo(double seconds);
  QWidget* Bar() const { return bar_; }
  QSlider* Slider() const { return slider_; }

 signals:
  // The bar's Close button.
  void closeRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildBar();
  void PlaceBar();
  void Tick();
  void StepSpeed(int step);
  void SetIdleCapped(bool capped);
  void ShowState();

  TQuillmereTelnet& view_;
  CastRecording recording_;  // the timeline is rebuilt from it when the cap changes
  std::unique_ptr<CastTimeline> timeline_;
  size_t shown_ = 0;     // events fed to the terminal
  double position_ = 0;  // seconds into the timeline
  bool playing_ = false;
  QTimer timer_;
  QElapsedTimer clock_;
  TLangType savedLang_;
  bool savedWrap_;

  QWidget* bar_;
  QPushButton* play_;
  QSlider* slider_;
  QLabel* time_;
  QComboBox* speed_;
  QCheckBox* capIdle_;
};

}  // namespace quill
