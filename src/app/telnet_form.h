#pragma once
// The main window: a row of tab pages, one terminal session on each, the main menu
// that acts on the session of the active page, the connect dialog and host history,
// and the settings kept between runs.
#include <QFont>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "bbs/reader_lists.h"
#include "app/host_entry.h"
#include "app/settings_store.h"
#include "app/site_passwords.h"
#include "sitebook/site_store.h"
#include "sites/site.h"
#include "session/session_types.h"
#include "record/cast_format.h"

class QAction;
class QActionGroup;
class QMenu;
class QTabWidget;

namespace quill {

class PlaybackTab;
class ScaleToWindow;
class PageNotices;
class SiteTab;
class TQuillmereTelnet;

class TTelnetForm : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int kExtraSlots = 80;
  static constexpr char kTitle[] = "QuillmereTelnet ver:1.0.5";
  // The caption of plain message boxes, the application's title.
  static constexpr char kApplicationTitle[] = "Telnet";

  explicit TTelnetForm(SettingsStore store, QWidget* parent = nullptr);
  ~TTelnetForm() override;

  // Start-up: the stored window position, history, caret style, font and log file.
  void LoadSettings();
  // "quillmere HOST": the first session connects to HOST by Telnet, port 23; an address
  // with a scheme (ws://, wss://, telnet://, ssh://, telnets://) opens as a site would.
  void ConnectFromCommandLine(const QString& argument);
  // "quillmere --site NAME": the first session opens the site; false, after telling the
  // user, when the book has no such site or cannot be read.
  // The site on the first page, or with newPage on a page of its own when that is busy.
  bool ConnectSiteFromCommandLine(const QString& name, bool newPage = false);
  void ConnectSitesFromCommandLine(const QStringList& names);
  // Opens the site on the active page when it is idle, else on a new one, captioned
  // with the site's name.
  void ConnectSite(const Site& site);
  // A telnet:// or ssh:// link clicked on a page: connects it on a new page.
  void OpenLinkedSite(quill::TQuillmereTelnet* sender, const QString& url);
  // The site book: sites.ini beside the settings file.
  SiteStore Sites() const;

  // Makes the first page whose session is absent or not busy (PageBusy) the active page.
  // Null, after telling the user, when all extra slots hold busy sessions.
  TQuillmereTelnet* NewSessionTab();
  TQuillmereTelnet* CurrentSession() const;
  TQuillmereTelnet* FirstSession() const { return QuillmereTelnet; }
  TQuillmereTelnet* SlotSession(int slot) const { return FSessions[size_t(slot)]; }

  void ShowSocketError(int code);
  void ShowAbout();

  // The history: the held parameters' entry goes first; the Connect menu lists it.
  void AddHostEntry();
  void BuildHistoryMenu();
  const QStringList& History() const { return HostHistory; }
  const ConnectionParams& HeldParams() const { return FParams; }

  // Where Start Recording's save dialog starts.
  const QString& LogFileSuggestion() const { return saveFileName_; }

  // Menu commands.
  void miConnectOpenClick();
  void miConnectSiteBookClick();
  void miConnectProxyClick();
  void miConnectCloseClick();
  void HistoryItemClick(QAction* item);
  void miTermCaretNoneClick(QAction* item);
  void miTermCaretFontClick();
  void miTermStartLogClick();
  // Record Session... and Play Recording... (telnet_form_recording.cpp).
  void miTermRecordClick();
  void miConnectPlayClick();
  // Plays recording on the active page, or a free one; nullptr when none is free.
  PlaybackTab* PlayRecording(CastRecording recording, const QString& caption);
  // Zoom In (+1), Zoom Out (-1), Actual Size (0): the active page's font size.
  void miTermZoomClick(int step);
  // Scale to Window on or off: the window resizable and the fonts following it, or fitted.
  void SetScaleToWindow(bool on);
  void tab1Click();

  // Menu items, named as in the window design.
  QMenu* miConnect;
  QAction* miConnectOpen;
  QAction* miConnectSiteBook;
  QAction* miConnectPlay;
  QAction* miConnectProxy;
  QAction* miConnectClose;
  QAction* miConnectExit;
  QMenu* miEdit;
  QAction* miEditCopy;
  QAction* miEditPaste;
  QAction* miEditSelectAll;
  QAction* ab1;
  QAction* Big5GB2;
  QMenu* miTerm;
  QAction* miTermCaretLine;
  QAction* miTermCaretBlock;
  QAction* miTermCaretFont;
  QAction* UTF81;
  QAction* Big51;
  QAction* GB1;
  QAction* Big5UAO1;
  QAction* N1;
  QAction* N2;
  QAction* DoubleByteCursor1;
  QAction* MouseBrowsing1 = nullptr;
  QAction* ReaderLists1 = nullptr;
  QAction* PicturePreview1;
  QAction* miTermZoomIn;
  QAction* miTermZoomOut;
  QAction* miTermActualSize;
  QAction* miTermScaleToWindow;
  QAction* miTermLine;
  QAction* miTermStartLog;
  QAction* miTermStopLog;
  QAction* miTermRecord;
  QAction* miTermStopRecord;
  QAction* miTermRecordKeys;
  QAction* DumpBuffer1;
  QMenu* miHelp;
  QAction* miHelpContents;
  QAction* miHelpAbort;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void DropWelcomeHint();
  // Edit menu: Find..., Export Screen..., Copy with Colours.
  void CreateFindExportItems();
  void ExportScreen();
  void WireSession(TQuillmereTelnet* session);
  QWidget* MakePage(const QString& caption);
  bool ConnectCurrentTab(const std::string& userName, const std::string& password);
  void SetActiveCaption(const QString& caption);
  int SlotOf(const TQuillmereTelnet* session) const;
  // Mouse browsing and the reader lists (telnet_form_browse.cpp).
  void CreateBrowseMenuItems();
  void LoadBrowseSettings();
  // A page's browsing and lists: its site's, else the window's.
  void ApplyBrowseSettings(TQuillmereTelnet* session, const Site* site);
  void EditReaderLists();
  TQuillmereTelnet* PageSession(int slot) const;
  SiteTab* SiteTabOf(const TQuillmereTelnet* session) const { return siteTabs_[size_t(SlotOf(session))].get(); }
  // Connected, a site's page that waits to reconnect, or playing: not to be taken for another.
  bool PageBusy(const TQuillmereTelnet* session) const;
  void OpenSite(TQuillmereTelnet* session, const Site& site);
  // An address of the site book's form opened as an unnamed site; false, after telling
  // the user, when it is not one.
  bool OpenAddress(TQuillmereTelnet* session, const QString& url);
  // The default proxy (Connect > Proxy...) for the session's next connection.
  void ApplyDefaultProxy(TQuillmereTelnet* session);
  // Ends a command whose host entry has a port that is not a number.
  void ShowInvalidPort(const QString& portText);
  // Refuses a port text that is not a number, or a number outside 0..65535.
  void ShowPortMessage();
  void UpdateMenuStates(QMenu* menu);
  // The Terminal menu's marks and pictures show the state of the active page's session.
  void SyncMenuChecks();
  // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous page, round the row.
  void StepTab(int step);
  void SaveAtClose();
  // Picture Preview: on every page, as far as each page's site allows.
  void ApplyPicturePreview(bool on);

  // Session events.
  void QuillmereTelnetConnect(TQuillmereTelnet* sender);
  void QuillmereTelnetDisconnect(TQuillmereTelnet* sender);
  void QuillmereTelnetError(TQuillmereTelnet* sender, TErrorEvent event, int errorCode, const QString& message);
  void QuillmereTelnetResize(TQuillmereTelnet* sender);
  void QuillmereTelnetHostKey(TQuillmereTelnet* sender, const QString& host, quint16 port, const QString& keyType,
                              const QString& fingerprint, const QStringList& typesOnFile);
  void QuillmereTelnetAlert(const QString& message);
  void QuillmereTelnetLoginFailed(TQuillmereTelnet* sender, const QString& reason);

  SettingsStore store_;
  QTabWidget* PageExtControl1;
  QWidget* TabExtSheet1;
  TQuillmereTelnet* QuillmereTelnet;
  std::array<QWidget*, kExtraSlots + 1> FTabs{};  // slots 1..80
  std::array<TQuillmereTelnet*, kExtraSlots + 1> FSessions{};
  ConnectionParams FParams;
  int32_t FHistoryCount = 4;
  bool FUserDisconnect = false;
  QStringList HostHistory;
  QFont FontDialog;  // the font chosen in the Font dialog or kept from the last run
  uint8_t fontCharset_;
  // What Copy with Colours writes for ESC: Ctrl+U, what PTT-family editors take for it,
  // unless the settings say otherwise.
  char16_t colourEscapeKey_ = u'\x15';
  QString saveFileName_;  // the save dialog's starting file (its folder is the start folder)
  SitePasswords passwords_;
  ScaleToWindow* scaling_ = nullptr;
  std::array<std::unique_ptr<SiteTab>, kExtraSlots + 1> siteTabs_;  // pages opened from the site book
  std::array<std::unique_ptr<PlaybackTab>, kExtraSlots + 1> playbackTabs_;  // pages playing a recording
  bool mouseBrowsing_ = false;  // the saved switch, for pages not opened from a site
  std::shared_ptr<const ReaderLists> readerLists_;  // for pages not opened from a site
  PageNotices* notices_;  // messages and bells on pages out of sight
  bool welcomeDropped_ = false;  // no welcome hint on the first page
};

}  // namespace quill
