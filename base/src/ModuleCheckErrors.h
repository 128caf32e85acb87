#pragma once
// The two failures of the module version check; thrown and caught inside it.

#include <Basics/VerifyModule.h>

#include <exception>
#include <string>

namespace QRN {
namespace Version {

// One record of a dependency table with the path of the module that held it.
struct CheckEntry
{
  std::wstring name;
  std::wstring version;
  std::wstring module;
  std::wstring runtime;
  std::wstring modulePath;
};

struct CompatibilityException : std::exception
{
  CompatibilityException(const CheckEntry& recorded, const CheckEntry& conflicting)
    : recorded(recorded), conflicting(conflicting)
  {
  }
  const char* what() const noexcept override { return "incompatible libraries"; }

  CheckEntry recorded;
  CheckEntry conflicting;
};

struct DynLoaderException : std::exception
{
  DynLoaderException(const wchar_t* requiringModule, const wchar_t* module, const char* symbol)
    : requiringModule(requiringModule ? requiringModule : L""),
      module(module ? module : L""),
      symbol(symbol ? symbol : "")
  {
  }
  const char* what() const noexcept override { return "dependency table not found"; }

  std::wstring requiringModule;
  std::wstring module;
  std::string symbol;
};

}  // namespace Version
}  // namespace QRN
