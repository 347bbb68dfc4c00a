#include "app/site_passwords.h"

#include <string.h>

namespace quill {

bool SitePasswords::Answered(const KeyringResult& result) {
  switch (result.status) {
    case KeyringStatus::Ok:
    case KeyringStatus::NotFound: return true;
    case KeyringStatus::Unreachable:
      if (!toldUnreachable_) notify_(QString::fromLatin1(kNoKeyringNotice));
      toldUnreachable_ = true;
      return false;
    case KeyringStatus::Failed: notify_(QStringLiteral("The keyring refused: ") + result.message); return false;
  }
  return false;
}

std::optional<std::string> SitePasswords::Read(const QString& name) {
  KeyringResult result = keyring_.Read(name);
  if (!Answered(result) || result.status != KeyringStatus::Ok) return std::nullopt;
  return std::move(result.secret);
}

bool SitePasswords::Stored(const QString& name) {
  std::optional<std::string> password = Read(name);
  if (!password) return false;
  explicit_bzero(password->data(), password->size());
  return true;
}

void SitePasswords::Store(const QString& name, std::string password) {
  Answered(keyring_.Store(name, password));
  explicit_bzero(password.data(), password.size());
}

void SitePasswords::Remove(const QString& name) { Answered(keyring_.Remove(name)); }

void SitePasswords::Move(const QString& from, const QString& to) { Answered(keyring_.Move(from, to)); }

}  // namespace quill
