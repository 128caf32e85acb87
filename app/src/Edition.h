#pragma once
// The edition the program runs as. One build is one edition: main gives the
// "gui" flag the build's option and activates it before the command line is
// read, so no command line changes it.
//
// currentEdition() asks the application's gui flag (type 3): inactive is the
// maker's own edition; active with the first option "$pellmar" is Pellmar,
// else with "corvane" Corvane; any other first option (or none) gives
// Edition::Unknown, where every place shows its default, the maker's own.

#include <string>

namespace Scandor {

enum class Edition { Maker, Pellmar, Corvane, Unknown };

std::string pellmarEditionOption();  // "$pellmar"
std::string corvaneEditionOption();  // "corvane"

// The default option of the gui flag this build was made with: one of the
// two above, or empty for the maker's own edition.
std::string builtEditionOption();

// Needs CoreRT::Application::_sharedThis; Edition::Maker without one.
Edition currentEdition();

}  // namespace Scandor
