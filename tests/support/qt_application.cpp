// SPDX-License-Identifier: GPL-3.0-or-later
// The kit and window tests need one QApplication for the whole test program; gtest_main
// owns main(), so a global test environment creates it on the offscreen platform before
// the first test runs. Test programs list this file among their sources (a static library
// would drop the registration, which nothing refers to).

#include <QApplication>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {

class qt_application : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char* argv[] = {program_invocation_short_name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new qt_application);

} // namespace
