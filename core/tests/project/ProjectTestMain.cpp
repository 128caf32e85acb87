// Test entry of the survey projects: the application object (and with it
// the Qt application) around the whole run, its settings in a temporary
// folder, under a name of its own so that test programs running at once do
// not meet as instances of one program.
#include <CoreRT/Application.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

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
    const std::string name = "CoreProjectTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    CoreRT::Application application(name, "1.0.0", "QRN", "qrn.example");
    return RUN_ALL_TESTS();
}
