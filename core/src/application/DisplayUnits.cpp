#include "DisplayUnits.h"

#include <CoreRT/Application.h>
#include <CoreRT/LocaleSettings.h>

namespace CoreRT {

namespace {

LocaleSettings currentLocale()
{
    if (Application::_sharedThis)
        return Application::_sharedThis->localeSettings();
    return LocaleSettings();
}

}  // namespace

Distance displayDepthUnits() { return currentLocale().depthUnits(); }

Speed displaySpeedUnits() { return currentLocale().speedUnits(); }

}  // namespace CoreRT
