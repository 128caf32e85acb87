#include "Edition.h"

#include "EditionSetting.h"

#include <CoreRT/Application.h>

namespace Scandor {

std::string pellmarEditionOption() { return "$pellmar"; }

std::string corvaneEditionOption() { return "corvane"; }

std::string builtEditionOption()
{
    const std::string edition = SCANDOR_BUILT_EDITION;
    if (edition == "pellmar")
        return pellmarEditionOption();
    if (edition == "corvane")
        return corvaneEditionOption();
    return std::string();
}

Edition currentEdition()
{
    const CoreRT::Application* application = CoreRT::Application::_sharedThis;
    if (!application)
        return Edition::Maker;
    const CoreRT::ApplicationFlag* gui = application->flag(3);
    if (!gui->isActive())
        return Edition::Maker;
    if (gui->hasOption(pellmarEditionOption(), true))
        return Edition::Pellmar;
    if (gui->hasOption(corvaneEditionOption(), true))
        return Edition::Corvane;
    return Edition::Unknown;
}

}  // namespace Scandor
