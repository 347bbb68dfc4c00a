// What the window shows when a real server on loopback needs the user: an SSH server's
// host key (the paramiko peer), the question for an unknown key naming its type
// (accepted and saved, or refused) and the warning for a changed key naming both
// fingerprints; a TLS server whose certificate is not trusted.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/open_dialog.h"
#include "app/remote_login_dialog.h"
#include "view/quillmere_telnet.h"
#include "widget_test_support.h"

namespace quill::test {
namespace {

const QString kPeers = QStringLiteral(QM_PEERS_DIR);

quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A server started by one of the peer scripts, its files (keys, certificates) in dir:
// the paramiko echo server with its DSA host key, or the TLS echo server.
class Peer {
 public:
  Peer(const char* script, QString dir, quint16 port, const QStringList& extra = {})
      : script_(kPeers + u'/' + QString::fromLatin1(script)), dir_(std::move(dir)) {
    QProcess start;
    start.start(script_, QStringList{QStringLiteral("start"), QString::number(port), dir_} + extra);
    started_ = start.waitForFinished(20000) && start.exitCode() == 0;
  }
  ~Peer() { QProcess::execute(script_, {QStringLiteral("stop"), dir_}); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  bool Started() const { return started_; }
  // The key's fingerprint as OpenSSH prints it.
  QString Fingerprint() const {
    QProcess keygen;
    keygen.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"),
                                                 QStringLiteral("-f"), dir_ + QStringLiteral("/host_dsa_key.pub")});
    keygen.waitForFinished();
    return QString::fromUtf8(keygen.readAllStandardOutput()).section(u' ', 1, 1);
  }

 private:
  QString script_;
  QString dir_;
  bool started_ = false;
};

Peer ParamikoPeer(const QString& dir, quint16 port) {
  return Peer("paramiko_peer.sh", dir, port, {QStringLiteral("--lifetime"), QStringLiteral("60")});
}

// The boxes after a refused key: the reason, and the end of the connection as for any
// host that closes it (which may open while the first is still shown).
void ExpectReasonAndDisconnect(QStringList boxes) {
  boxes.sort();
  EXPECT_EQ(boxes, (QStringList{"QuillmereTelnet|127.0.0.1 disconnect from server.", "connecting fail|Host key not accepted"}));
}

class ConnectionPrompts : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("XDG_CONFIG_HOME", fixture_.folder.filePath(QStringLiteral("config")).toUtf8());
    form_ = fixture_.MakeForm();
  }
  void TearDown() override {
    MessageBoxRecorder boxes;
    form_->close();
    qunsetenv("XDG_CONFIG_HOME");
  }
  QString KnownHosts() const { return fixture_.folder.filePath(QStringLiteral("config/QuillmereTelnet/known_hosts")); }

  // Asks for a connection through the dialog (port name 1: SSH, 2: SSL), answering the
  // login dialog of SSH; act then gets the next message box.
  void ConnectThroughDialog(int portName, quint16 port, std::function<void(QMessageBox*)> act) {
    OnNextModal([=](QWidget* modal) {
      auto* d = qobject_cast<TfrmOpen*>(modal);
      ASSERT_TRUE(d);
      d->cbxHostNames->setEditText(QStringLiteral("127.0.0.1"));
      d->cbxPortName->setCurrentIndex(portName);
      d->edtPort->setText(QString::number(port));
      if (portName != 1) {
        d->Button1->click();
        return;
      }
      OnNextModal([=](QWidget* login) {
        auto* l = qobject_cast<TRemoteLoginDialog*>(login);
        ASSERT_TRUE(l);
        l->edtUserName->setText(QStringLiteral("quilltest"));
        l->edtPassword->setText(QStringLiteral("quill-pass-123"));
        l->accept();
      });
      d->Button1->click();
    });
    form_->miConnectOpen->trigger();
    bool asked = false;
    OnNextModal(
        [&](QWidget* box) {
          asked = true;
          act(qobject_cast<QMessageBox*>(box));
        },
        15000);
    ASSERT_TRUE(WaitFor([&] { return asked; }, 16000));
  }

  FormFixture fixture_;
  std::unique_ptr<TTelnetForm> form_;
};

TEST_F(ConnectionPrompts, AnUnknownKeyIsShownAcceptedAndSaved) {
  const quint16 port = FreePort();
  Peer peer = ParamikoPeer(fixture_.folder.filePath(QStringLiteral("peer")), port);
  ASSERT_TRUE(peer.Started());
  const QString fingerprint = peer.Fingerprint();
  ASSERT_TRUE(fingerprint.startsWith(u"SHA256:"));
  ConnectThroughDialog(1, port, [&](QMessageBox* box) {
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), u"QuillmereTelnet");
    EXPECT_TRUE(box->text().contains(QStringLiteral("127.0.0.1:%1").arg(port))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(fingerprint)) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(u"Key type: ssh-dss\n")) << box->text().toStdString();
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
    for (QAbstractButton* button : box->buttons())
      if (button->text() == u"Accept and Save") button->click();
  });
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(KnownHosts()); }, 10000));
  QFile known(KnownHosts());
  ASSERT_TRUE(known.open(QIODevice::ReadOnly));
  EXPECT_TRUE(known.readAll().contains(QStringLiteral("[127.0.0.1]:%1 ssh-dss ").arg(port).toUtf8()));
  EXPECT_TRUE(form_->FirstSession()->Connected());
}

TEST_F(ConnectionPrompts, ARefusedKeyEndsTheConnection) {
  const quint16 port = FreePort();
  Peer peer = ParamikoPeer(fixture_.folder.filePath(QStringLiteral("peer")), port);
  ASSERT_TRUE(peer.Started());
  MessageBoxRecorder* boxes = nullptr;
  ConnectThroughDialog(1, port, [&](QMessageBox* box) {
    ASSERT_TRUE(box);
    boxes = new MessageBoxRecorder;
    box->button(QMessageBox::Cancel)->click();
  });
  ASSERT_TRUE(WaitFor([&] { return !form_->FirstSession()->Connected(); }, 10000));
  EXPECT_FALSE(QFile::exists(KnownHosts()));
  ASSERT_TRUE(boxes);
  EXPECT_TRUE(WaitFor([&] { return boxes->Boxes().size() == 2; }));
  ExpectReasonAndDisconnect(boxes->Boxes());
  delete boxes;
}

TEST_F(ConnectionPrompts, AChangedKeyIsNeverTakenAndBothFingerprintsAreNamed) {
  const quint16 port = FreePort();
  QString firstKey;
  {
    Peer peer = ParamikoPeer(fixture_.folder.filePath(QStringLiteral("peer1")), port);
    ASSERT_TRUE(peer.Started());
    firstKey = peer.Fingerprint();
    ConnectThroughDialog(1, port, [](QMessageBox* box) {
      for (QAbstractButton* button : box->buttons())
        if (button->text() == u"Accept and Save") button->click();
    });
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(KnownHosts()); }, 10000));
    MessageBoxRecorder boxes;
    form_->FirstSession()->Disconnect();
  }
  Peer other = ParamikoPeer(fixture_.folder.filePath(QStringLiteral("peer2")), port);
  ASSERT_TRUE(other.Started());
  const QString secondKey = other.Fingerprint();
  ASSERT_NE(firstKey, secondKey);
  MessageBoxRecorder* boxes = nullptr;
  ConnectThroughDialog(1, port, [&](QMessageBox* box) {
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), u"connecting fail");
    EXPECT_TRUE(box->text().contains(firstKey)) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(secondKey)) << box->text().toStdString();
    boxes = new MessageBoxRecorder;
    box->close();
  });
  ASSERT_TRUE(WaitFor([&] { return !form_->FirstSession()->Connected(); }, 10000));
  ASSERT_TRUE(boxes);
  EXPECT_TRUE(WaitFor([&] { return boxes->Boxes().size() == 2; }));
  ExpectReasonAndDisconnect(boxes->Boxes());
  delete boxes;
}

TEST_F(ConnectionPrompts, AnUntrustedTlsCertificateIsNamed) {
  const quint16 port = FreePort();
  Peer peer("tls_peer.sh", fixture_.folder.filePath(QStringLiteral("tls")), port);
  ASSERT_TRUE(peer.Started());
  ConnectThroughDialog(2, port, [](QMessageBox* box) {
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), u"connecting fail");
    EXPECT_TRUE(box->text().startsWith(u"TLS certificate of 127.0.0.1 not accepted: ")) << box->text().toStdString();
    box->close();
  });
  EXPECT_FALSE(form_->FirstSession()->Connected());
  EXPECT_TRUE(form_->History().isEmpty());
}

}  // namespace
}  // namespace quill::test
