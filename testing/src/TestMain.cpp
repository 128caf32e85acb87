// The test main of the programs that link TestSupport: the application
// object around the whole run, its settings in a temporary folder.
#include <TestSupport/TestApplication.h>

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases runs none of them, so it needs no application object or settings folder.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    // Qt reads QT_QPA_PLATFORM while the application object is being built, so the fallback has to
    // be in the environment before the factory runs.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strcmp(platform, "xcb") == 0 && !std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // Declared before the application and so destroyed after it: the settings folder still exists
    // while the application shuts down.
    QTemporaryDir settingsFolder;
    if (!settingsFolder.isValid())
        return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    const std::string program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString() : "test";
    const std::string name = program + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const std::shared_ptr<void> application = TestSupport::applicationFactory()(argc, argv, name);
    if (!application)
        return 1;
    return RUN_ALL_TESTS();
}
