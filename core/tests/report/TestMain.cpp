// Test entry: the application object (and with it the Qt application)
// around the whole run, its settings in a temporary folder. The drawing
// tests ask for the xcb platform; without an X display they fall back to
// the offscreen one and skip themselves.
#include <CoreRT/Application.h>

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
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strcmp(platform, "xcb") == 0 && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QTemporaryDir settingsFolder;
    if (!settingsFolder.isValid())
        return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    const std::string name = "CoreReportTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    CoreRT::Application application(name, "1.0.0", "QRN", "qrn.example");
    return RUN_ALL_TESTS();
}
