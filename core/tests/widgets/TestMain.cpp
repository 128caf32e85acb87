// Test entry: the application object (and with it the Qt application) around
// the whole run, its settings in a temporary folder.
#include <CoreRT/Application.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    QTemporaryDir settingsFolder;
    if (!settingsFolder.isValid())
        return 1;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    // A name of its own keeps test programs that run at once from meeting as
    // instances of one program.
    const std::string name =
        "CoreWidgetsTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    CoreRT::Application application(name, "1.0.0", "QRN", "qrn.example");
    return RUN_ALL_TESTS();
}
