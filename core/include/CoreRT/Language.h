#pragma once
// One interface language, as found among the translation files of the
// languages folder.
//
// Translation files are "*.qm" files named <base>_<code>.qm; a file's code is
// the text between its first "_" and its last "." (qt_pt_BR.qm gives
// "pt_BR"), or everything before the last "." when there is no "_".
//
// The languages folder is process-wide; the application object sets it to
// its application path + "/languages/". Until then it is empty, which lists
// the process's working directory.

#include <CoreRT/CoreExport.h>

#include <string>
#include <vector>

namespace CoreRT {

class CORE_EXPORT Language {
public:
    // The unknown language: "Unknown", "unk", no files, id -1.
    Language();
    Language(const Language&) = default;
    Language& operator=(const Language&) = default;
    ~Language();

    // English name followed by the native name in parentheses,
    // e.g. L"Italian (italiano)".
    std::wstring name() const { return _name; }
    // The locale's name as Qt forms it from the code, e.g. L"it_IT".
    std::wstring codeName() const { return _codeName; }
    // Names (with extension) of this language's files in the languages folder.
    std::vector<std::string> fileNames() const { return _fileNames; }
    // QLocale::Language number; -1 for the unknown language.
    int id() const { return _id; }

    // Orders by name, code unit by code unit.
    bool operator<(const Language& other) const;

    static std::wstring path();
    static void setPath(const std::wstring& folder);

    // The language of a code such as "it" or "pt_BR", with the files of the
    // languages folder that match "*" + code + ".qm" (none when the folder
    // does not exist).
    static Language create(const std::string& code);

private:
    std::wstring _name;
    std::wstring _codeName;
    std::vector<std::string> _fileNames;
    int _id;
};

}  // namespace CoreRT
