#pragma once
// Site passwords for the window: the keyring (keyring/keyring.h), whose unreachability is
// told once per run through notify; a refusal of the keyring is told each time.
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "keyring/keyring.h"

namespace quill {

class SitePasswords {
 public:
  explicit SitePasswords(std::function<void(const QString&)> notify, int timeoutMs = 10000)
      : notify_(std::move(notify)), keyring_(timeoutMs) {}

  // The stored password; nullopt when none is stored or the keyring cannot say.
  std::optional<std::string> Read(const QString& name);
  bool Stored(const QString& name);
  void Store(const QString& name, std::string password);  // the copy is wiped
  void Remove(const QString& name);
  void Move(const QString& from, const QString& to);

 private:
  // Tells what the keyring said when it is not an answer; true when it answered.
  bool Answered(const KeyringResult& result);

  std::function<void(const QString&)> notify_;
  Keyring keyring_;
  bool toldUnreachable_ = false;
};

}  // namespace quill
