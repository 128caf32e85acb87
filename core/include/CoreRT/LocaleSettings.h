#pragma once
// The user's interface language and display units: horizontal distances,
// depths, times and speeds. Stored below "Settings/Locale/" of the
// application's settings store:
//   "Settings/Locale/Language"       the language id (int)
//   "Settings/Locale/DistanceUnits"  the distance unit's name
//   "Settings/Locale/DepthUnits"     the depth unit's name
//   "Settings/Locale/TimeUnits"      the time unit's name
//   "Settings/Locale/SpeedUnits"     the speed unit's name
//
// The defaults are English, metres, metres, seconds and metres per second.
// The application object keeps the current and the default settings; the
// display code reads the units through Application::_sharedThis.

#include <CoreRT/Distance.h>
#include <CoreRT/Language.h>
#include <CoreRT/Speed.h>
#include <CoreRT/Time.h>

#include <vector>

namespace CoreRT {

class CORE_EXPORT LocaleSettings {
public:
    LocaleSettings();  // the defaults
    LocaleSettings(const LocaleSettings&) = default;
    LocaleSettings& operator=(const LocaleSettings&) = default;

    void resetToDefaults();

    Distance distanceUnits() const { return _distanceUnits; }
    Distance depthUnits() const { return _depthUnits; }
    Time timeUnits() const { return _timeUnits; }
    Speed speedUnits() const { return _speedUnits; }

    void setDistanceUnits(const Distance& units) { _distanceUnits = units; }
    void setDepthUnits(const Distance& units) { _depthUnits = units; }
    void setTimeUnits(const Time& units) { _timeUnits = units; }
    void setSpeedUnits(const Speed& units) { _speedUnits = units; }
    // Takes effect on screen with apply() (at the next start).
    void setLanguage(const Language& language) { _language = language; }

    // id < 0: the current language. Otherwise the supported language with
    // that id (the last one when several share it), or the unknown language.
    Language language(int id) const;

    // One language per code found among the "*.qm" files of the languages
    // folder, sorted by name. Built on the first call that finds any and kept
    // for the rest of the process; an empty result is looked for again.
    static std::vector<Language> supportedLanguages();

    // Writes the five keys; true.
    bool save();
    // Reads them back; false, changing nothing, when the store has no group
    // "Settings/Locale". Unknown unit names give the base units; a language
    // id no supported language has gives English.
    bool load();
    // Translator::translateTo(current language).
    void apply();

private:
    Language _language;
    Distance _distanceUnits;
    Distance _depthUnits;
    Time _timeUnits;
    Speed _speedUnits;
};

}  // namespace CoreRT
