#pragma once
// The Qt application object of a test program, made before the first test and
// destroyed after the last: QCoreApplication for the session, QApplication for widgets.
#include <gtest/gtest.h>

namespace quill::test {

template <class App>
class QtAppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "quill_test";
    static char* argv[] = {name, nullptr};
    app_ = new App(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  App* app_ = nullptr;
};

}  // namespace quill::test
