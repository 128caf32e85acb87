/*
 * Holds the user's language and units, stores them in QSettings and offers the languages found in
 * the translation folder. Units are stored by name and the language by its number, and load turns
 * both back into objects, with fallbacks for what it can't find. Loading alone changes no text on
 * screen: apply must follow to install the translators.
 */
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Translator.h>

#include <QDir>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace CoreRT {

namespace {

// What a default-constructed LocaleSettings holds. Built when the library
// loads, before any application object names the languages folder, so the
// English file list comes from the working directory of that moment.
struct Defaults {
    Language language = Language::create("en");
    Distance distanceUnits = Distance::meters();
    Distance depthUnits = Distance::meters();
    Time timeUnits = Time::seconds();
    Speed speedUnits = Speed::metersPerSeconds();
};

const Defaults& defaults()
{
    static const Defaults values;
    return values;
}

// Forces the defaults at load time rather than at first use.
const Defaults& loadTimeDefaults = defaults();

// The code of a translation file: between its first "_" and its last ".",
// or everything before the last "." without a "_".
QString codeOfFile(const QString& file)
{
    // For "qt_zh_CN.qm" the underscore is at 2 and the dot at 8, so five characters from 3 give
    // "zh_CN"; "en.qm" gives "en".
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    const int underscore = file.indexOf(QLatin1Char('_'));
    if (underscore < 0)
        return file.left(dot);
    return file.mid(underscore + 1, dot - underscore - 1);
}

std::vector<Language>& supported()
{
    static std::vector<Language> languages;
    return languages;
}

}  // namespace

LocaleSettings::LocaleSettings()
    : _language(defaults().language),
      _distanceUnits(defaults().distanceUnits),
      _depthUnits(defaults().depthUnits),
      _timeUnits(defaults().timeUnits),
      _speedUnits(defaults().speedUnits)
{
    (void)loadTimeDefaults;
}

void LocaleSettings::resetToDefaults()
{
    _language = defaults().language;
    _distanceUnits = defaults().distanceUnits;
    _depthUnits = defaults().depthUnits;
    _timeUnits = defaults().timeUnits;
    _speedUnits = defaults().speedUnits;
}

// A negative id means the language in use. An unknown one gives a default Language, whose id is
// -1.
Language LocaleSettings::language(int id) const
{
    if (id < 0)
        return _language;
    Language found;
    // The loop runs to the end, so of several variants with the same id the last in name order is
    // returned.
    for (const Language& candidate : supportedLanguages())
        if (candidate.id() == id)
            found = candidate;
    return found;
}

std::vector<Language> LocaleSettings::supportedLanguages()
{
    std::vector<Language>& languages = supported();
    // The folder is read until it yields a language, then never again: a later Language::setPath
    // doesn't alter a filled list, while an empty one is tried anew on each call.
    if (languages.empty()) {
        const QDir folder(QString::fromStdWString(Language::path()));
        std::vector<QString> codes;
        for (const QString& file : folder.entryList(QStringList{QStringLiteral("*.qm")})) {
            const QString code = codeOfFile(file);
            // One language may have several files, such as "app_de.qm" and "qt_de.qm"; it is
            // listed once, and create gathers its files.
            if (std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
        for (const QString& code : codes)
            languages.push_back(Language::create(code.toStdString()));
        std::sort(languages.begin(), languages.end());
    }
    return languages;
}

bool LocaleSettings::save()
{
    QSettings settings;
    // The key names have to match those in load, which reads them relative to the "Settings"
    // group.
    settings.setValue(QStringLiteral("Settings/Locale/Language"), _language.id());
    settings.setValue(QStringLiteral("Settings/Locale/DistanceUnits"), QString::fromStdString(_distanceUnits.name()));
    settings.setValue(QStringLiteral("Settings/Locale/DepthUnits"), QString::fromStdString(_depthUnits.name()));
    settings.setValue(QStringLiteral("Settings/Locale/TimeUnits"), QString::fromStdString(_timeUnits.name()));
    settings.setValue(QStringLiteral("Settings/Locale/SpeedUnits"), QString::fromStdString(_speedUnits.name()));
    return true;
}

bool LocaleSettings::load()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("Settings"));
    // With nothing saved yet, the current values stay as they are and the caller learns it from
    // false.
    if (!settings.childGroups().contains(QStringLiteral("Locale"), Qt::CaseSensitive))
        return false;

    // A missing entry reads as 0, which is looked up like any other id, whereas a negative number
    // keeps the present language.
    _language = language(settings.value(QStringLiteral("Locale/Language"), 0).toInt());
    // byName answers an empty or unknown name with the base unit, so a missing entry becomes
    // metres, seconds or metres per second.
    _distanceUnits = Distance::byName(settings.value(QStringLiteral("Locale/DistanceUnits")).toString().toStdString());
    _depthUnits = Distance::byName(settings.value(QStringLiteral("Locale/DepthUnits")).toString().toStdString());
    _timeUnits = Time::byName(settings.value(QStringLiteral("Locale/TimeUnits")).toString().toStdString());
    _speedUnits = Speed::byName(settings.value(QStringLiteral("Locale/SpeedUnits")).toString().toStdString());
    // The stored language may no longer have a file in the folder; English then takes its place.
    if (_language.id() < 0)
        _language = Language::create("en");
    return true;
}

void LocaleSettings::apply() { Translator::translateTo(_language); }

}  // namespace CoreRT
