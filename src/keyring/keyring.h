#pragma once
// Site passwords in the desktop's keyring (the Secret Service through QtKeychain):
// service "QuillmereTelnet", key = the site's name. Never a file of ours: QtKeychain's
// plain-text fallback stays off. The calls wait for the keyring in a local event loop
// (the caller needs a QCoreApplication) at most a timeout.
#include <QString>
#include <string>

namespace quill {

enum class KeyringStatus {
  Ok,
  NotFound,     // reading or deleting: no password for that name
  Unreachable,  // no keyring service answered: the one notice of kNoKeyringNotice
  Failed,       // the keyring answered with an error (message says which)
};

struct KeyringResult {
  KeyringStatus status = KeyringStatus::Ok;
  QString message;     // for Failed
  std::string secret;  // for a read that found it
};

// Told once when no keyring answers; the password is then asked when it is needed.
inline constexpr char kNoKeyringNotice[] =
    "no keyring reachable (the Secret Service of the desktop, e.g. gnome-keyring): passwords are neither "
    "stored nor read, and are asked when needed";

class Keyring {
 public:
  explicit Keyring(int timeoutMs = 10000) : timeoutMs_(timeoutMs) {}
  KeyringResult Store(const QString& name, const std::string& secret) const;
  KeyringResult Read(const QString& name) const;
  KeyringResult Remove(const QString& name) const;  // NotFound when there was none
  // The password under from, now under to (NotFound when there was none).
  KeyringResult Move(const QString& from, const QString& to) const;

 private:
  int timeoutMs_;
};

}  // namespace quill
