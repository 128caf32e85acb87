#pragma once
// The numbers listgeo prints after a tag's name, e.g. the six values after
// "ModelTiepointTag (2,3):".
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace gbrtest {

inline std::vector<double> listgeoValues(const std::string& out, const std::string& tag)
{
    std::vector<double> values;
    const auto at = out.find(tag);
    if (at == std::string::npos)
        return values;
    const auto colon = out.find(':', at);
    std::istringstream in(out.substr(colon + 1));
    in.imbue(std::locale::classic());
    std::string word;
    while (in >> word) {
        if (word.find_first_not_of("0123456789.-+e") != std::string::npos)
            break;
        values.push_back(std::stod(word));
    }
    return values;
}

}  // namespace gbrtest
