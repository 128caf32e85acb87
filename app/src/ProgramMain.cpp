#include "ProgramMain.h"

#include "AdvancedProcessingFlag.h"
#include "ClosedWindowMemory.h"
#include "CommandLineCheck.h"
#include "CustomGUIFlag.h"
#include "Edition.h"
#include "EditionSetting.h"
#include "ScandorMainWindow.h"
#include "TestFlag.h"

#include <CoreRT/Application.h>
#include <CoreRT/ConsoleFlag.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/OverrideIPAddressFlag.h>
#include <CoreRT/Win32.h>

#include <AppSteward/ApplicationInterface.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

#include <string>
#include <vector>

namespace Scandor {

int programMain(int argc, char** argv)
{
    boundTheAllocatorsFreedTops();
    const std::string executable = Win32::executableFileName();
    const std::string productName = Win32::productName(executable);
    std::string version = Win32::fileVersion(executable);
    const std::size_t lastDot = version.find_last_of('.');
    if (lastDot != std::string::npos)
        version = version.substr(0, lastDot);

    Win32::enableCrashReport();

    CoreRT::Application application(productName, version, "QRN", SCANDOR_ORGANIZATION_DOMAIN);

    std::vector<CoreRT::ApplicationFlag*> flags;
    flags.push_back(new CoreRT::ConsoleFlag);
    flags.push_back(new CoreRT::OverrideIPAddressFlag);
    flags.push_back(new AdvancedProcessingFlag);
    flags.push_back(new TestFlag);
    flags.push_back(new CustomGUIFlag(builtEditionOption()));
    // The edition is active before the command line is read, so no option
    // changes it. A flag the application did not take is still ours.
    if (!application.activateFlag(flags.back())) {
        delete flags.back();
        flags.pop_back();
    }

    CommandLineCheck(argc, argv, builtEditionOption()).report(productName);
    // The parser takes every flag of the list: it keeps the active ones and
    // deletes the rest.
    application.parseCommandLine(argc, argv, flags);
    flags.clear();

    AppSteward::ApplicationInterface::loadProcessingModule("Realtime");

    const CoreRT::ApplicationFlag* gui = application.flag(3);
    if (gui->isActive() && gui->hasOption(pellmarEditionOption(), true)) {
        CoreRT::LocaleSettings defaults = application.localeSettings();
        defaults.setDistanceUnits(CoreRT::Distance::feet());
        defaults.setDepthUnits(CoreRT::Distance::inches());
        application.setDefaultSettings(defaults);
    }

    application.loadSettings();

    if (application.isAlreadyRunning()) {
        QMessageBox::critical(nullptr, QCoreApplication::translate("Application", "Error"),
                              QString::fromStdString(productName) + QLatin1Char(' ') +
                                  QCoreApplication::translate("Application", "is already running"),
                              QMessageBox::Ok);
        return 0;
    }

    application.run(new ScandorMainWindow(nullptr, Qt::WindowFlags()));
    application.saveSettings();
    return 0;
}

}  // namespace Scandor
