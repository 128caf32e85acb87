#include "TargetText.h"

#include <QString>

#include <locale>
#include <sstream>

namespace CoreRT {

std::string targetNameText(const std::wstring& name)
{
    std::string text = QString::fromStdWString(name).toUtf8().toStdString();
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string fixed3(double value)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed);
    text.precision(3);
    text << value;
    return text.str();
}

}  // namespace CoreRT
