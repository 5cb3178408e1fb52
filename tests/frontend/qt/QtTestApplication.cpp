// One QApplication on the offscreen platform for every test of this executable.
#include <memory>

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The browser engine's sandbox refuses to run as root, as the tests run in CI.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        static int argc = 1;
        static char name[] = "frontend_qt_test";
        static char* argv[] = { name, nullptr };
        // As the front end asks before its QApplication, for the browser engine.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

const auto* const environment = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
