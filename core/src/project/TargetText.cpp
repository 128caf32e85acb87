#include "TargetText.h"

#include <QString>


namespace CoreRT {

std::string targetNameText(const std::wstring& name)
{
    std::string text = QString::fromStdWString(name).toUtf8().toStdString();
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

}  // namespace CoreRT
