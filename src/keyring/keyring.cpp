#include "keyring/keyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <string.h>

namespace quill {

namespace {

const QString kService = QStringLiteral("QuillmereTelnet");

// A session bus with a Secret Service on it (running, or started on demand). Without
// one QtKeychain fails with a bare "other error"; this tells it apart as no keyring.
bool SecretServiceReachable() {
  const QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  const QString service = QStringLiteral("org.freedesktop.secrets");
  if (bus.interface()->isServiceRegistered(service)) return true;
  const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
  return activatable.isValid() && activatable.value().contains(service);
}

// Runs the job to its end or the timeout; a job that did not end counts as no keyring.
KeyringResult Run(QKeychain::Job& job, int timeoutMs) {
  if (!SecretServiceReachable()) return {KeyringStatus::Unreachable, {}, {}};
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(timeoutMs);
  job.start();
  if (!finished) loop.exec();
  KeyringResult result;
  if (!finished) {
    result.status = KeyringStatus::Unreachable;
    return result;
  }
  switch (job.error()) {
    case QKeychain::NoError: break;
    case QKeychain::EntryNotFound: result.status = KeyringStatus::NotFound; break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: result.status = KeyringStatus::Unreachable; break;
    default:
      result.status = KeyringStatus::Failed;
      result.message = job.errorString();
      break;
  }
  return result;
}

}  // namespace

KeyringResult Keyring::Store(const QString& name, const std::string& secret) const {
  QKeychain::WritePasswordJob job(kService);
  job.setKey(name);
  QByteArray data(secret.data(), qsizetype(secret.size()));
  job.setBinaryData(data);
  explicit_bzero(data.data(), size_t(data.size()));
  return Run(job, timeoutMs_);
}

KeyringResult Keyring::Read(const QString& name) const {
  QKeychain::ReadPasswordJob job(kService);
  job.setKey(name);
  KeyringResult result = Run(job, timeoutMs_);
  if (result.status == KeyringStatus::Ok) {
    QByteArray data = job.binaryData();
    result.secret.assign(data.constData(), size_t(data.size()));
    explicit_bzero(data.data(), size_t(data.size()));
  }
  return result;
}

KeyringResult Keyring::Remove(const QString& name) const {
  QKeychain::DeletePasswordJob job(kService);
  job.setKey(name);
  return Run(job, timeoutMs_);
}

KeyringResult Keyring::Move(const QString& from, const QString& to) const {
  KeyringResult read = Read(from);
  if (read.status != KeyringStatus::Ok) return read;
  KeyringResult stored = Store(to, read.secret);
  explicit_bzero(read.secret.data(), read.secret.size());
  if (stored.status != KeyringStatus::Ok) return stored;
  return Remove(from);
}

}  // namespace quill
