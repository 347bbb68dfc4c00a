#include "widget_test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include "qt_app_environment.h"

namespace quill::test {

namespace {

// The widgets need a QApplication, on the offscreen platform unless told otherwise.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment = [] {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return ::testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>);
}();

}  // namespace

void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs) {
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(timer, &QTimer::timeout, [timer, clock, act = std::move(act), timeoutMs] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && clock->elapsed() < timeoutMs) return;
    timer->stop();
    timer->deleteLater();
    delete clock;
    if (modal) act(modal);
    else ADD_FAILURE() << "no modal dialog opened";
  });
  timer->start(5);
}

QString BoxText(QWidget* widget) {
  auto* box = qobject_cast<QMessageBox*>(widget);
  return box ? box->windowTitle() + u'|' + box->text() : QStringLiteral("(not a message box) ") + widget->metaObject()->className();
}

MessageBoxRecorder::MessageBoxRecorder() : timer_(new QTimer) {
  QObject::connect(timer_, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxes_ << BoxText(box);
      box->done(QMessageBox::Ok);
    }
  });
  timer_->start(5);
}

MessageBoxRecorder::~MessageBoxRecorder() { delete timer_; }

std::unique_ptr<TTelnetForm> FormFixture::MakeForm() {
  auto form = std::make_unique<TTelnetForm>(SettingsStore(SettingsPath()));
  form->LoadSettings();
  return form;
}

LoopbackHosts::LoopbackHosts() {
  server_.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server_, &QTcpServer::newConnection, [this] {
    while (server_.hasPendingConnections()) {
      server_.nextPendingConnection()->setParent(&server_);
      ++accepted_;
    }
  });
}

QTcpSocket* LoopbackHosts::Newest() const {
  const QList<QTcpSocket*> peers = server_.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly);
  return peers.isEmpty() ? nullptr : peers.last();
}

void LoopbackHosts::CloseAll() {
  for (QTcpSocket* peer : server_.findChildren<QTcpSocket*>()) peer->close();
}

}  // namespace quill::test
