#pragma once
// The session widget: one terminal session in a window. It owns a TelnetSession, passes
// its operations, properties and events on (the main window talks to the widget alone),
// paints the screen model, keeps the caret on the cursor cell, and turns keys, input
// method text and the mouse into calls on the session.
#include <QFont>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QElapsedTimer>
#include <QWidget>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bbs/click_action.h"
#include "bbs/links.h"
#include "bbs/reader_lists.h"
#include "session/session.h"
#include "session/session_types.h"
#include "terminal/screen_search.h"
#include "terminal/session_types.h"
#include "view/caret_style.h"
#include "view/wheel_accumulator.h"

class QPainter;
class QTimer;
class QWheelEvent;

namespace quill {

class AccessibleTextNotifier;
class PicturePreview;
class FramePacer;
class ScreenPainter;

class TQuillmereTelnet : public QWidget {
  Q_OBJECT

 public:
  explicit TQuillmereTelnet(QWidget* parent = nullptr);
  // Measured and painted in cellFont from the start: a font set after construction makes
  // the cells of the inherited font first, their face opened for nothing.
  TQuillmereTelnet(QWidget* parent, const QFont& cellFont);
  ~TQuillmereTelnet() override;

  // --- Connection (see TelnetSession) ---------------------------------------------
  void Connect(const QString& host, uint16_t port, const std::string& userName = {},
               const std::string& password = {});
  void Disconnect();
  bool Connected() const { return session_->Connected(); }
  void SendText(std::u16string_view text) { session_->SendText(text); }
  void SendText(std::string_view bytes) { session_->SendText(bytes); }
  // Answers to OnHostKeyQuestion.
  void AcceptHostKey(bool save) { session_->AcceptHostKey(save); }
  void RejectHostKey() { session_->RejectHostKey(); }
  void SetKnownHostsFile(std::string path) { session_->SetKnownHostsFile(std::move(path)); }
  void AddCaCertificates(const QList<QSslCertificate>& certificates) { session_->AddCaCertificates(certificates); }

  // --- Session log (see TelnetSession) -------------------------------------------
  std::optional<QString> StartLog(const std::string& fileName) { return session_->StartLog(fileName); }
  void StopLog() { session_->StopLog(); }
  bool IsLogging() const { return session_->IsLogging(); }
  // Throws std::system_error when the file cannot be written.
  void DumpBuffer(const std::string& path = "dumpBuf.log") const { session_->Core().DumpBuffer(path); }

  // --- Properties -----------------------------------------------------------------
  // Font is QWidget's font()/setFont(): the family is kept as given ("細明體",
  // "Fixedsys", ...) and drawn with an installed face (RenderFont); a change resizes
  // the widget and fires OnResize.
  TCaretStyle CaretStyle() const { return FCaretStyle; }
  void WriteCaretStyle(TCaretStyle style);
  uint8_t RowSpacing() const { return FRowSpacing; }
  void WriteRowSpacing(uint8_t value);
  TLangType LangType() const { return session_->LangType(); }
  void WriteLangType(TLangType value) { session_->WriteLangType(value); }
  bool ChineseTrans() const { return session_->ChineseTrans(); }
  void WriteChineseTrans(bool value) { session_->WriteChineseTrans(value); }
  bool LocalEcho() const { return session_->LocalEcho(); }
  void WriteLocalEcho(bool value) { session_->WriteLocalEcho(value); }
  bool AutoWrap() const { return session_->AutoWrap(); }
  void WriteAutoWrap(bool value) { session_->WriteAutoWrap(value); }
  // Left, Right, Backspace and Delete step over whole double-width characters.
  bool DoubleByteCursor() const { return session_->DoubleByteCursor(); }
  void WriteDoubleByteCursor(bool value) { session_->WriteDoubleByteCursor(value); }
  TCryptType CryptType() const { return session_->CryptType(); }
  void WriteCryptType(TCryptType value) { session_->WriteCryptType(value); }
  TLogType LogType() const { return session_->LogType(); }
  void SetLogType(TLogType value) { session_->SetLogType(value); }
  const std::string& TermType() const { return session_->TermType(); }
  void SetTermType(std::string value) { session_->SetTermType(std::move(value)); }

  // The installed face that draws font(), and the cell it gives.
  const QFont& RenderFont() const { return renderFont_; }
  int32_t CellWidth() const { return FCellWidth; }
  int32_t CellHeight() const { return FCellHeight; }

  // --- Edit -----------------------------------------------------------------------
  void CopyToClipboard();
  void PasteFromClipboard();
  void SelectAll();
  bool HasSelection() const { return session_->Term().View().Sel().FSelActive; }

  // --- Find -----------------------------------------------------------------------
  // The matches of a find, marked on the screen, and (scroll) the window moved to the
  // current one.
  void ShowFound(MatchCursor found, bool scroll = true);
  const MatchCursor& Found() const { return found_; }
  // The find is over: no marks, the window back on the live screen.
  void EndFind();

  // --- Caret ----------------------------------------------------------------------
  // Moves the caret to the cursor cell.
  void UpdateCaret();
  // Shown while the widget has the focus, the session shows its caret (connected) and
  // the host has not hidden its cursor; drawn in the visible half of its flashing.
  bool CaretShown() const;

  // --- Links ----------------------------------------------------------------------
  // What opens a link that is not a telnet:// or ssh:// one (QDesktopServices by default).
  void SetUrlOpener(std::function<void(const QUrl&)> opener) { urlOpener_ = std::move(opener); }
  // Opens a link found on the screen: a site address as OnOpenSite, the rest with the opener.
  void OpenLink(const std::u16string& url);
  // The link under window cell (col, row), if any.
  std::optional<ScreenLink> LinkAt(QPoint cell) const;
  // Pictures of links shown while the pointer rests on them.
  PicturePreview& Preview() const { return *preview_; }

  // --- Mouse browsing -------------------------------------------------------------
  // On a recognised PTT-family screen a click sends the keys that browse it and the
  // wheel moves the selection; on other screens the mouse does what it always does.
  bool MouseBrowsing() const { return mouseBrowsing_; }
  void WriteMouseBrowsing(bool on);
  // What a click on window cell (col, row) would do now: nothing while browsing is off,
  // the session is closed, the view is scrolled back or panned, or a link is there.
  BrowseAction BrowseActionAt(QPoint cell) const;
  // The item row hovering highlights, or -1.
  int BrowseHighlightRow() const { return browseRow_; }

  // --- Reader lists -----------------------------------------------------------------
  // Ids to dim and ids or keywords to highlight on PTT-family screens, by painting only;
  // null or empty: none.
  void SetReaderLists(std::shared_ptr<const ReaderLists> lists);
  const std::shared_ptr<const ReaderLists>& GetReaderLists() const { return readerLists_; }

  // The session inside; for what the widget does not pass on.
  TelnetSession& Session() { return *session_; }
  const TelnetSession& Session() const { return *session_; }

  QSize sizeHint() const override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  void OnConnect(quill::TQuillmereTelnet* sender);
  void OnDisconnect(quill::TQuillmereTelnet* sender);
  void OnError(quill::TQuillmereTelnet* sender, quill::TErrorEvent event, int errorCode, const QString& message);
  // The widget changed its size (font or RowSpacing).
  void OnResize(quill::TQuillmereTelnet* sender);
  // An SSH server offers an unknown host key: answer with AcceptHostKey or RejectHostKey.
  // typesOnFile: the key types the host is known by, when it is known by other types.
  void OnHostKeyQuestion(quill::TQuillmereTelnet* sender, const QString& host, quint16 port,
                         const QString& keyType, const QString& fingerprint, const QStringList& typesOnFile);
  // A failure the user must read (a message box).
  void OnAlert(quill::TQuillmereTelnet* sender, const QString& message);
  // An SSH connection ended before its shell opened.
  void OnLoginFailed(quill::TQuillmereTelnet* sender, const QString& reason);
  // A telnet:// or ssh:// link was clicked: the main window connects it in a new tab.
  void OnOpenSite(quill::TQuillmereTelnet* sender, const QString& url);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TQuillmereTelnet(QWidget* parent, const QFont* cellFont);
  void ConnectSession();
  void RecalcFontMetrics();
  void ApplyBounds();
  void InvalidateRows(quint32 rows);
  QRect CaretRect() const;
  void RepaintCaret();
  // The focus, the connection or the host's cursor changed.
  void CaretStateChanged();
  QPoint CellAt(const QPoint& pos) const;
  void PaintPreedit(QPainter& painter);
  // The pointer moved to window cell `cell` (none: it left): the hand and the underline.
  void HoverLink(std::optional<QPoint> cell);
  // The host changed the screen: the link under a resting pointer may have come or gone.
  void ScreenChangedUnderPointer();
  void PreviewLink(const std::optional<ScreenLink>& link);
  void SetHoverLink(std::optional<ScreenLink> link);
  void UpdateLinkRows(const std::optional<ScreenLink>& link);
  void PaintLinkUnderline(QPainter& painter);
  void ShowLinkMenu(const ScreenLink& link, const QPoint& globalPos);
  // The live screen when browsing may act on it.
  std::optional<BrowseScreen> BrowsingScreen() const;
  // The pointer or the screen changed: the highlighted row and the pointer's shape.
  void RefreshHover();
  void PaintBrowseHighlight(QPainter& painter);
  void SendBrowseKeys(const std::vector<BrowseKey>& keys);
  void ClickBrowse(QPoint cell);
  // Whether browsing took the wheel turn.
  bool BrowseWheel(const QWheelEvent& event);

  std::unique_ptr<TelnetSession> session_;
  std::shared_ptr<ScreenPainter> painter_;  // shared with the widgets that paint alike
  QFont renderFont_;
  int32_t FCellWidth = 0;
  int32_t FCellHeight = 0;
  uint8_t FRowSpacing = 0;
  TCaretStyle FCaretStyle = TCaretStyle::csLine;
  bool caretBlinkOn_ = true;  // the caret's own flashing, while shown
  QTimer* caretFlash_;
  QRect caretDrawn_;          // where the caret was last painted
  WheelAccumulator wheel_;
  QString preedit_;           // input method text being composed, shown at the caret
  std::optional<QPoint> hoverCell_;        // the pointer's window cell while it is over the widget
  std::optional<ScreenLink> hoverLink_;    // the link under it, underlined
  mutable LinkLookup links_;
  std::optional<ScreenLink> pressedLink_;  // a left press on a link that has not been dragged off
  QPoint pressCell_;
  std::function<void(const QUrl&)> urlOpener_;
  bool mouseBrowsing_ = false;
  std::shared_ptr<const ReaderLists> readerLists_;
  bool pressedBrowse_ = false;  // a left press off any link that has not been dragged
  int browseRow_ = -1;          // the highlighted item row
  QElapsedTimer browseSent_;    // since a click last sent keys
  AccessibleTextNotifier* a11y_;
  PicturePreview* preview_;
  MatchCursor found_;
  FramePacer* pacer_;
};

}  // namespace quill
