#include "CustomGUIFlag.h"

namespace Scandor {

CustomGUIFlag::CustomGUIFlag(const std::string& defaultOption)
{
    if (!defaultOption.empty())
        _options.push_back(defaultOption);
}

int CustomGUIFlag::type() const { return 3; }

std::string CustomGUIFlag::key() const { return "gui"; }

}  // namespace Scandor
