#include "bbs/login_output.h"

namespace quill {

void LoginSecret::Set(std::u16string password) {
  Wipe();
  password_ = std::move(password);
}

LoginOutput LoginSecret::TakeAsKeys() {
  LoginOutput out;
  if (password_) out.keys = *password_ + u"\r";
  out.keysSecret = true;
  Wipe();
  return out;
}

void LoginSecret::Wipe() {
  if (!password_) return;
  // Through a volatile pointer, so the compiler cannot drop the stores as dead.
  volatile char16_t* unit = password_->data();
  for (size_t i = 0; i < password_->size(); ++i) unit[i] = 0;
  password_.reset();
}

}  // namespace quill
