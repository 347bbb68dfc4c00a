// The widget's frame: the session's events passed on, painting, cell metrics and caret.
#include "view/quillmere_telnet.h"

#include <QApplication>
#include <QInputMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <cmath>

#include "view/device_cells.h"
#include "view/picture_preview.h"
#include "view/frame_pacer.h"
#include "view/screen_painter.h"
#include "view/terminal_accessible.h"

namespace quill {

TQuillmereTelnet::TQuillmereTelnet(QWidget* parent) : TQuillmereTelnet(parent, nullptr) {}

TQuillmereTelnet::TQuillmereTelnet(QWidget* parent, const QFont& cellFont) : TQuillmereTelnet(parent, &cellFont) {}

TQuillmereTelnet::TQuillmereTelnet(QWidget* parent, const QFont* cellFont)
    : QWidget(parent), session_(std::make_unique<TelnetSession>()), caretFlash_(new QTimer(this)),
      a11y_(new AccessibleTextNotifier(this)),
      preview_(new PicturePreview(this)),
      pacer_(new FramePacer([this](const QRegion& region) { update(region); },
                            FramePacer::FrameIntervalMs(QGuiApplication::primaryScreen()
                                                            ? QGuiApplication::primaryScreen()->refreshRate()
                                                            : 0),
                            this)) {
  InstallTerminalAccessible();
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled);
  setMouseTracking(true);  // links under the pointer
  setFocusPolicy(Qt::StrongFocus);
  ConnectSession();
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  caretFlash_->setInterval(flash > 0 ? flash / 2 : 500);
  connect(caretFlash_, &QTimer::timeout, this, [this] {
    caretBlinkOn_ = !caretBlinkOn_;
    RepaintCaret();
  });
  if (cellFont) setFont(*cellFont);  // its change event measures the cells
  if (!painter_) RecalcFontMetrics();
}

TQuillmereTelnet::~TQuillmereTelnet() = default;

void TQuillmereTelnet::ConnectSession() {
  TelnetSession* s = session_.get();
  connect(s, &TelnetSession::rowsChanged, this, &TQuillmereTelnet::InvalidateRows);
  connect(s, &TelnetSession::repaintAll, this, [this] {
    pacer_->Changed(rect());
    a11y_->RowsChanged();
    ScreenChangedUnderPointer();
  });
  connect(s, &TelnetSession::caretMoved, this, [this] {
    UpdateCaret();
    a11y_->CaretMoved();
  });
  connect(s, &TelnetSession::caretShownChanged, this, &TQuillmereTelnet::CaretStateChanged);
  connect(s, &TelnetSession::cursorHiddenChanged, this, &TQuillmereTelnet::CaretStateChanged);
  connect(s, &TelnetSession::beep, this, [] { QApplication::beep(); });
  connect(s, &TelnetSession::readEvent, this, [this] {
    if (session_->Core().Term().View().ClearSelection()) update();
    browseSent_.invalidate();  // the host answered: the next click acts on what it sent
    RefreshHover();
  });
  connect(s, &TelnetSession::connected, this, [this] { emit OnConnect(this); });
  connect(s, &TelnetSession::disconnected, this, [this] { emit OnDisconnect(this); });
  connect(s, &TelnetSession::error, this, [this](TErrorEvent event, int code, const QString& message) {
    emit OnError(this, event, code, message);
  });
  connect(s, &TelnetSession::alert, this, [this](const QString& message) { emit OnAlert(this, message); });
  connect(s, &TelnetSession::hostKeyQuestion, this,
          [this](const QString& host, quint16 port, const QString& keyType, const QString& fingerprint,
                 const QStringList& typesOnFile) {
            emit OnHostKeyQuestion(this, host, port, keyType, fingerprint, typesOnFile);
          });
  connect(s, &TelnetSession::loginFailed, this, [this](const QString& reason) { emit OnLoginFailed(this, reason); });
}

void TQuillmereTelnet::Connect(const QString& host, uint16_t port, const std::string& userName,
                               const std::string& password) {
  session_->Connect(host, port, userName, password);
}

void TQuillmereTelnet::Disconnect() { session_->Disconnect(); }

// --- Painting --------------------------------------------------------------------------

void TQuillmereTelnet::InvalidateRows(quint32 rows) {
  // The bands are painted once, at the display's pace; the screen reader hears of them
  // after every read.
  a11y_->RowsChanged();
  QRegion bands;
  for (int r = 0; rows != 0; ++r, rows >>= 1)
    if (rows & 1u) bands += QRect(0, r * FCellHeight, width(), FCellHeight);
  pacer_->Changed(bands);
  ScreenChangedUnderPointer();
}

void TQuillmereTelnet::paintEvent(QPaintEvent* event) {
  const Terminal& term = session_->Term();
  QPainter p(this);
  const std::vector<ReaderMark> marks = readerLists_ ? FindReaderMarks(term, *readerLists_) : std::vector<ReaderMark>{};
  bool blinkSeen = false;
  for (int r = 0; r < term.FRows; ++r)
    if (event->region().intersects(QRect(0, r * FCellHeight, width(), FCellHeight)))
      blinkSeen |= painter_->PaintRow(p, term, term.View().Sel(), session_->BlinkTextHidden(), r,
                                      found_.Matches().empty() ? nullptr : &found_, marks);
  PaintBrowseHighlight(p);
  PaintLinkUnderline(p);
  if (!preedit_.isEmpty()) PaintPreedit(p);
  if (CaretShown() && caretBlinkOn_) {
    caretDrawn_ = CaretRect();
    // The caret inverts the cell's pixels, as a solid system caret does, on whole device
    // pixels so that none is inverted by halves.
    const double r = painter_->Ratio();
    const auto whole = [r](int logical) { return std::round(logical * r) / r; };
    const QRect& c = caretDrawn_;
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(QRectF(QPointF(whole(c.left()), whole(c.top())), QPointF(whole(c.left() + c.width()), whole(c.top() + c.height()))),
               Qt::white);
  }
  session_->BlinkPaintDone(blinkSeen);
}

void TQuillmereTelnet::SetReaderLists(std::shared_ptr<const ReaderLists> lists) {
  readerLists_ = std::move(lists);
  update();
}

// Text being composed in the input method, shown at the caret until it is committed.
void TQuillmereTelnet::PaintPreedit(QPainter& p) {
  const QRect cell = CaretRect();
  QFontMetrics metrics(renderFont_);
  const QRect box(cell.left(), session_->Term().FCursorRow * FCellHeight, metrics.horizontalAdvance(preedit_),
                  FCellHeight);
  p.fillRect(box, Qt::white);
  p.setPen(Qt::black);
  p.setFont(renderFont_);
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, preedit_);
  p.drawLine(box.bottomLeft(), box.bottomRight());
}

// --- Font and size ---------------------------------------------------------------------

void TQuillmereTelnet::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) RecalcFontMetrics();
}

// On a screen of another device pixel ratio the cells are painted again at its ratio.
bool TQuillmereTelnet::event(QEvent* event) {
  const bool done = QWidget::event(event);
  const QEvent::Type type = event->type();
  if (type == QEvent::Paint) pacer_->Painted();  // the next frame's wait starts when this one is done
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  const bool ratioMayChange = type == QEvent::DevicePixelRatioChange || type == QEvent::ScreenChangeInternal;
#else
  const bool ratioMayChange = type == QEvent::ScreenChangeInternal;
#endif
  if ((ratioMayChange || type == QEvent::Show) && PaintRatio(devicePixelRatioF()) != painter_->Ratio())
    RecalcFontMetrics();
  return done;
}

void TQuillmereTelnet::WriteRowSpacing(uint8_t value) {
  if (value == FRowSpacing) return;
  FRowSpacing = value;
  RecalcFontMetrics();
}

void TQuillmereTelnet::RecalcFontMetrics() {
  renderFont_ = RenderFontFor(font());
  painter_ = ScreenPainter::Shared(renderFont_, FRowSpacing, PaintRatio(devicePixelRatioF()));
  FCellWidth = painter_->Metrics().width;
  FCellHeight = painter_->Metrics().height;
  ApplyBounds();
  UpdateCaret();
  update();
}

// The widget is always exactly as large as its 80 x 24 grid; OnResize tells the main
// window, shown or not.
void TQuillmereTelnet::ApplyBounds() {
  const QSize grid = sizeHint();
  if (grid == size() && grid == minimumSize()) return;
  setFixedSize(grid);
  emit OnResize(this);
}

QSize TQuillmereTelnet::sizeHint() const {
  const Terminal& term = session_->Term();
  return {term.FCols * FCellWidth, term.FRows * FCellHeight};
}

// --- Caret -----------------------------------------------------------------------------

QRect TQuillmereTelnet::CaretRect() const {
  const Terminal& term = session_->Term();
  // Follows the cursor on the screen, not the scroll-back view or the panned columns.
  const int x = term.FCursorCol * FCellWidth;
  const int y = term.FCursorRow * FCellHeight;
  if (FCaretStyle == TCaretStyle::csLine) return {x, y + FCellHeight - 2, FCellWidth, 2};
  return {x, y, FCellWidth, FCellHeight};
}

void TQuillmereTelnet::RepaintCaret() {
  // With the rows while they wait, so that the caret never runs ahead of its text.
  if (!caretDrawn_.isNull()) pacer_->Follow(caretDrawn_);
  caretDrawn_ = QRect();
  pacer_->Follow(CaretRect());
}

void TQuillmereTelnet::UpdateCaret() {
  caretBlinkOn_ = true;
  if (caretFlash_->isActive()) caretFlash_->start();
  RepaintCaret();
  if (!preedit_.isEmpty()) update();  // the text being composed moves with the caret
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

bool TQuillmereTelnet::CaretShown() const {
  return hasFocus() && session_->CaretShown() && !session_->Term().CursorHidden();
}

void TQuillmereTelnet::CaretStateChanged() {
  if (CaretShown())
    caretFlash_->start();
  else
    caretFlash_->stop();
  UpdateCaret();
}

void TQuillmereTelnet::WriteCaretStyle(TCaretStyle style) {
  RepaintCaret();  // the old shape goes
  FCaretStyle = style;
  UpdateCaret();
}

void TQuillmereTelnet::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  CaretStateChanged();
}

void TQuillmereTelnet::focusOutEvent(QFocusEvent* event) {
  CaretStateChanged();
  QWidget::focusOutEvent(event);
}

}  // namespace quill
