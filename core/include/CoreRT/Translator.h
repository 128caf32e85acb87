#pragma once
// Installs a language's translation files into the running Qt application.
// The translators it installed are kept in one process-wide list. Call from
// the GUI thread while a Qt application exists.

#include <CoreRT/Language.h>

namespace CoreRT {

class CORE_EXPORT Translator {
public:
    // Makes the language's locale Qt's default locale. When the language has
    // translation files, removes every translator installed by an earlier
    // call and installs one per file that loads from the languages folder;
    // a language without files leaves the earlier translations in place.
    static void translateTo(const Language& language);
};

}  // namespace CoreRT
