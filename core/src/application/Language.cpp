/*
 * Describes a language by its translation files and by what QLocale knows of its code. All
 * languages share one folder, which has to be set before create is called, because create lists
 * the files right then and keeps only their bare names.
 */
#include <CoreRT/Language.h>

#include <QDir>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace CoreRT {

namespace {

// Function-local so that the library's default locale settings, built while
// the library loads, find it constructed.
std::wstring& languagesFolder()
{
    static std::wstring folder;
    return folder;
}

}  // namespace

// The id -1 marks a language that was not found; LocaleSettings tests for it.
Language::Language() : _name(L"Unknown"), _codeName(L"unk"), _id(-1) {}

Language::~Language() = default;

bool Language::operator<(const Language& other) const { return _name < other._name; }

std::wstring Language::path() { return languagesFolder(); }

void Language::setPath(const std::wstring& folder) { languagesFolder() = folder; }

Language Language::create(const std::string& code)
{
    Language language;
    const QString qcode = QString::fromStdString(code);
    const QDir folder(QString::fromStdWString(path()));
    // Any prefix is accepted: code "de" finds both "app_de.qm" and "qt_de.qm".
    const QStringList files =
        folder.entryList(QStringList{QStringLiteral("*") + qcode + QStringLiteral(".qm")}, QDir::NoFilter, QDir::NoSort);
    for (const QString& file : files)
        language._fileNames.push_back(file.toStdString());

    const QLocale locale(qcode);
    // The id stands for the language without its country, so "en_US" and "en_GB" share one.
    language._id = static_cast<int>(locale.language());
    language._name =
        QStringLiteral("%1 (%2)").arg(QLocale::languageToString(locale.language()), locale.nativeLanguageName()).toStdWString();
    language._codeName = locale.name().toStdWString();
    return language;
}

}  // namespace CoreRT
