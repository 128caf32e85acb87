/*
 * Switches the application's language by replacing the installed Qt translators with those of the
 * given language. The list of installed ones owns them, since Qt keeps only pointers.
 */
#include <CoreRT/Translator.h>

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

namespace CoreRT {

namespace {

// The translators installed by translateTo, in installation order.
std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

}  // namespace

void Translator::translateTo(const Language& language)
{
    // The default locale changes even when the language has no files and the old translators stay.
    QLocale::setDefault(QLocale(QString::fromStdWString(language.codeName())));

    const std::vector<std::string> files = language.fileNames();
    if (files.empty())
        return;

    // Each translator is withdrawn from Qt before clear destroys it.
    for (const std::unique_ptr<QTranslator>& translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();

    const QString folder = QString::fromStdWString(Language::path());
    for (const std::string& file : files) {
        auto translator = std::make_unique<QTranslator>();
        // A file that fails to load or install is skipped and its translator freed.
        if (translator->load(QString::fromStdString(file), folder) &&
            QCoreApplication::installTranslator(translator.get()))
            installed().push_back(std::move(translator));
    }
}

}  // namespace CoreRT
