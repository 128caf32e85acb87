#pragma once
// Run-time check that a module of the process and every module named in its
// dependency table were built against the same library versions and runtime.
//
// A participating module exports the C data symbol "module_dependencies": an
// array of LibraryVersion records ended by one whose name is null, e.g.
//
//   extern "C" GEOFRAME_EXPORT const QRN::Version::LibraryVersion module_dependencies[] = {
//     {L"Basics", L"1.0.0", L"libBasics.so", L"libstdc++.so.6"},
//     {L"GDAL", L"3.6", L"", L"libstdc++.so.6"},
//     {nullptr, nullptr, nullptr, nullptr}};
//
// Modules are looked up among those already loaded: nothing is loaded by the
// check. A module text is a file name (matched against the loaded modules' file
// names, also with "lib" and ".so" added, or with a ".dll" ending cut off) or an
// absolute path.

#include <Basics/BasicsExport.h>

#include <functional>
#include <string>

namespace QRN {
namespace Version {

struct LibraryVersion
{
  const wchar_t* name;
  const wchar_t* version;
  const wchar_t* module;   // module implementing the library; "" for none to check
  const wchar_t* runtime;  // runtime the module was built with
};

enum class QuestionAnswer
{
  Yes,
  No,
  NotShown
};

// Puts a Yes/No question (an error box: caption, text) to the user. The library
// never shows a dialog of its own; the host sets this handler.
typedef std::function<QuestionAnswer(const std::wstring& caption, const std::wstring& text)>
  QuestionHandler;

// Replaces the handler; an empty one removes it. Thread-safe.
BASICS_EXPORT void setQuestionHandler(QuestionHandler handler);

// Walks the dependency tables of `moduleName` and, transitively, of the modules
// they name. On the first conflict or missing table the question "... Exit now?"
// goes to the handler (captions "Version Error" and "Library Error"). True when
// nothing was found or the answer was No; false for Yes, or when no handler could
// put the question (the text is then logged at error level).
BASICS_EXPORT bool VerifyModule(const wchar_t* moduleName);
// UTF-8 module name.
BASICS_EXPORT bool VerifyModule(const char* moduleName);

}  // namespace Version
}  // namespace QRN
