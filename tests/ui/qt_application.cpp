// The window tests need one QApplication for the whole test program; gtest_main owns
// main(), so a global test environment creates it on the offscreen platform before the
// first test runs.

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class qt_application : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new qt_application);

} // namespace
