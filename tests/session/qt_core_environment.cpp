#include <QCoreApplication>

#include "qt_app_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new quill::test::QtAppEnvironment<QCoreApplication>);

}  // namespace
