#include "app/playback_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "view/quillmere_telnet.h"

namespace quill {

namespace {

constexpr double kSpeeds[] = {0.25, 0.5, 1, 2, 4, 8, 16};
constexpr int kNormalSpeed = 2;
constexpr int kTickMs = 30;
constexpr int kSliderSteps = 10;  // slider steps per second

// What going back starts from: pen, margins and cursor as after a reset, screen cleared.
constexpr char kFreshScreen[] = "\x1b[m\x1b[r\x1b[?25h\x1b[2J\x1b[H";

QString ClockText(double seconds) {
  const int whole = int(seconds);
  return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

PlaybackTab::PlaybackTab(TQuillmereTelnet& view, CastRecording recording)
    : view_(view),
      recording_(std::move(recording)),
      timeline_(std::make_unique<CastTimeline>(recording_, kIdleCap)),
      savedLang_(view.LangType()),
      savedWrap_(view.AutoWrap()) {
  // The recording's text is UTF-8, played as replay plays it.
  view_.WriteLangType(TLangType::UTF8);
  view_.WriteAutoWrap(true);
  view_.Session().PlayOutput(kFreshScreen);
  BuildBar();
  view_.installEventFilter(this);
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, &PlaybackTab::Tick);
  SetPlaying(true);
}

PlaybackTab::~PlaybackTab() {
  view_.removeEventFilter(this);
  delete bar_;
  view_.WriteLangType(savedLang_);
  view_.WriteAutoWrap(savedWrap_);
}

void PlaybackTab::BuildBar() {
  bar_ = new QWidget(view_.parentWidget());
  bar_->setObjectName(QStringLiteral("playbackBar"));
  bar_->setAutoFillBackground(true);
  bar_->setStyleSheet(QStringLiteral("background: #ffe9a8; color: black"));
  auto* layout = new QHBoxLayout(bar_);
  layout->setContentsMargins(4, 1, 4, 1);
  layout->setSpacing(4);
  auto button = [this, layout](const QString& text, const char* name) {
    auto* b = new QPushButton(text, bar_);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::NoFocus);  // keys stay with the terminal, which hands them to the bar
    layout->addWidget(b);
    return b;
  };
  QPushButton* back = button(QStringLiteral("-10s"), "playbackBack");
  play_ = button(QString(), "playbackPlay");
  QPushButton* forward = button(QStringLiteral("+10s"), "playbackForward");
  slider_ = new QSlider(Qt::Horizontal, bar_);
  slider_->setObjectName(QStringLiteral("playbackSlider"));
  slider_->setFocusPolicy(Qt::NoFocus);
  slider_->setRange(0, int(std::ceil(Duration() * kSliderSteps)));
  slider_->setMinimumWidth(120);
  layout->addWidget(slider_, 1);
  time_ = new QLabel(bar_);
  time_->setMinimumWidth(time_->fontMetrics().horizontalAdvance(QStringLiteral("00:00 / 00:00")));
  layout->addWidget(time_);
  speed_ = new QComboBox(bar_);
  speed_->setObjectName(QStringLiteral("playbackSpeed"));
  speed_->setFocusPolicy(Qt::NoFocus);
  for (double speed : kSpeeds) speed_->addItem(QStringLiteral("%1x").arg(speed));
  speed_->setCurrentIndex(kNormalSpeed);
  layout->addWidget(speed_);
  capIdle_ = new QCheckBox(QStringLiteral("Idle %1s").arg(kIdleCap), bar_);
  capIdle_->setToolTip(QStringLiteral("Idle gaps shown at most %1 s long").arg(kIdleCap));
  capIdle_->setObjectName(QStringLiteral("playbackCapIdle"));
  capIdle_->setFocusPolicy(Qt::NoFocus);
  capIdle_->setChecked(true);
  layout->addWidget(capIdle_);
  QPushButton* close = button(QStringLiteral("Close"), "playbackClose");

  connect(back, &QPushButton::clicked, this, [this] { SeekTo(position_ - kJump); });
  connect(forward, &QPushButton::clicked, this, [this] { SeekTo(position_ + kJump); });
  connect(play_, &QPushButton::clicked, this, [this] { SetPlaying(!playing_); });
  connect(slider_, &QSlider::valueChanged, this, [this](int value) { SeekTo(double(value) / kSliderSteps); });
  connect(speed_, &QComboBox::currentIndexChanged, this, [this] { clock_.restart(); });
  connect(capIdle_, &QCheckBox::toggled, this, &PlaybackTab::SetIdleCapped);
  connect(close, &QPushButton::clicked, this, &PlaybackTab::closeRequested);
  PlaceBar();
  bar_->show();
}

void PlaybackTab::PlaceBar() {
  const int height = bar_->sizeHint().height();
  bar_->setGeometry(view_.x(), view_.y() + view_.height() - height, view_.width(), height);
  bar_->raise();
}

double PlaybackTab::Speed() const { return kSpeeds[speed_->currentIndex()]; }

void PlaybackTab::SetPlaying(bool playing) {
  if (playing && position_ >= Duration()) SeekTo(0);  // Play at the end starts again
  playing_ = playing;
  if (playing) {
    clock_.restart();
    timer_.start();
  } else {
    timer_.stop();
  }
  ShowState();
}

void PlaybackTab::Tick() {
  const double elapsed = double(clock_.restart()) / 1000;
  SeekTo(position_ + elapsed * Speed());
  if (position_ >= Duration()) SetPlaying(false);
}

void PlaybackTab::SeekTo(double seconds) {
  position_ = std::clamp(seconds, 0.0, Duration());
  const size_t target = timeline_->CountBy(position_);
  if (target < shown_) {
    view_.Session().PlayOutput(kFreshScreen);
    shown_ = 0;
  }
  for (; shown_ < target; ++shown_) view_.Session().PlayOutput(timeline_->Text(shown_));
  ShowState();
}

void PlaybackTab::StepSpeed(int step) {
  speed_->setCurrentIndex(std::clamp(speed_->currentIndex() + step, 0, int(std::size(kSpeeds)) - 1));
}

// The same events on a new timeline: the position keeps its place among them.
void PlaybackTab::SetIdleCapped(bool capped) {
  timeline_ = std::make_unique<CastTimeline>(recording_, capped ? kIdleCap : 0);
  position_ = shown_ == 0 ? 0 : timeline_->Time(shown_ - 1);
  {
    const QSignalBlocker block(slider_);
    slider_->setRange(0, int(std::ceil(Duration() * kSliderSteps)));
  }
  ShowState();
}

void PlaybackTab::ShowState() {
  play_->setText(playing_ ? QStringLiteral("Pause") : QStringLiteral("Play"));
  time_->setText(ClockText(position_) + QStringLiteral(" / ") + ClockText(Duration()));
  const QSignalBlocker block(slider_);
  slider_->setValue(int(position_ * kSliderSteps));
}

bool PlaybackTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &view_) return false;
  if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
    PlaceBar();
    return false;
  }
  if (event->type() == QEvent::KeyRelease) return true;
  if (event->type() != QEvent::KeyPress) return false;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Space: SetPlaying(!playing_); break;
    case Qt::Key_Left: SeekTo(position_ - kJump); break;
    case Qt::Key_Right: SeekTo(position_ + kJump); break;
    case Qt::Key_Up: StepSpeed(1); break;
    case Qt::Key_Down: StepSpeed(-1); break;
    case Qt::Key_Home: SeekTo(0); break;
    case Qt::Key_End: SeekTo(Duration()); break;
    default: break;
  }
  return true;  // nothing typed here goes anywhere
}

}  // namespace quill
