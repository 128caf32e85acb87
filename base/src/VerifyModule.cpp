#include "ModuleCheckErrors.h"

#include <Basics/FileUtility.h>
#include <Basics/Log.h>
#include <Basics/Utility.h>
#include <Basics/VerifyModule.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace QRN {
namespace Version {

namespace {

const char* const TableSymbol = "module_dependencies";

std::mutex& handlerMutex()
{
  static std::mutex mutex;
  return mutex;
}

QuestionHandler& handlerSlot()
{
  static QuestionHandler* handler = new QuestionHandler;
  return *handler;
}

std::string executablePath()
{
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0)
    return std::string();
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string canonical(const std::string& path)
{
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr)
    return path;
  std::string result(resolved);
  std::free(resolved);
  return result;
}

std::string baseName(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// File names a module text may stand for.
std::vector<std::string> candidateNames(const std::string& name)
{
  std::vector<std::string> names{name};
  std::string stem = name;
  if (endsWith(stem, ".dll")) {
    stem.erase(stem.size() - 4);
    names.push_back(stem);
  }
  if (!endsWith(stem, ".so")) {
    names.push_back(stem + ".so");
    if (stem.compare(0, 3, "lib") != 0)
      names.push_back("lib" + stem + ".so");
  }
  return names;
}

struct LoadedModule
{
  link_map* map = nullptr;
  std::string path;  // full file path
  bool main = false;
};

// Finds `name` among the modules already loaded into the process.
bool findLoaded(const std::string& name, LoadedModule& found)
{
  if (name.empty())
    return false;
  void* self = ::dlopen(nullptr, RTLD_LAZY);
  if (self == nullptr)
    return false;
  link_map* map = nullptr;
  const bool listed = ::dlinfo(self, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr;
  ::dlclose(self);
  if (!listed)
    return false;
  while (map->l_prev != nullptr)
    map = map->l_prev;

  const bool isPath = name.find('/') != std::string::npos;
  const std::string wantedPath = isPath ? canonical(name) : std::string();
  const std::vector<std::string> wantedNames = isPath ? std::vector<std::string>() : candidateNames(name);
  const std::string exe = executablePath();
  for (bool first = true; map != nullptr; map = map->l_next, first = false) {
    const bool main = first && (map->l_name == nullptr || map->l_name[0] == '\0');
    const std::string path = main ? exe : std::string(map->l_name ? map->l_name : "");
    if (path.empty())
      continue;
    bool match = false;
    if (isPath) {
      match = canonical(path) == wantedPath;
    } else {
      const std::string file = baseName(path);
      for (const std::string& candidate : wantedNames)
        match = match || file == candidate;
    }
    if (match) {
      found.map = map;
      found.path = canonical(path);
      found.main = main;
      return true;
    }
  }
  return false;
}

// The module's own table: a symbol found through a dependency does not count.
const LibraryVersion* findTable(const LoadedModule& module)
{
  void* handle = module.main ? ::dlopen(nullptr, RTLD_LAZY)
                             : ::dlopen(module.map->l_name, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr)
    return nullptr;
  void* symbol = ::dlsym(handle, TableSymbol);
  const LibraryVersion* table = nullptr;
  if (symbol != nullptr) {
    Dl_info info{};
    link_map* owner = nullptr;
    if (::dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) != 0 &&
        owner == module.map)
      table = static_cast<const LibraryVersion*>(symbol);
  }
  // The module stays loaded: it was loaded before the check and NOLOAD only
  // added a reference.
  ::dlclose(handle);
  return table;
}

std::wstring text(const wchar_t* value)
{
  return value != nullptr ? std::wstring(value) : std::wstring();
}

void checkPair(const CheckEntry& listed, const CheckEntry& added)
{
  bool conflict;
  if (listed.name == added.name)
    conflict = listed.version != added.version || listed.module != added.module ||
               listed.runtime != added.runtime;
  else
    conflict = listed.runtime != added.runtime;
  if (conflict)
    throw CompatibilityException(listed, added);
}

void addEntry(std::vector<CheckEntry>& entries, const CheckEntry& entry)
{
  bool known = false;
  for (const CheckEntry& listed : entries) {
    checkPair(listed, entry);
    known = known || listed.name == entry.name;
  }
  if (!known)
    entries.push_back(entry);
}

void readTable(const std::wstring& module, const std::wstring& requiringModule,
               std::vector<CheckEntry>& entries)
{
  LoadedModule loaded;
  if (!findLoaded(FileUtility::utf8_encode(module), loaded))
    throw DynLoaderException(requiringModule.c_str(), module.c_str(), nullptr);
  const std::wstring path = FileUtility::utf8_decode(loaded.path);
  const LibraryVersion* table = findTable(loaded);
  if (table == nullptr)
    throw DynLoaderException(requiringModule.c_str(), path.c_str(), TableSymbol);
  for (const LibraryVersion* record = table; record->name != nullptr; ++record) {
    CheckEntry entry;
    entry.name = record->name;
    entry.version = text(record->version);
    entry.module = text(record->module);
    entry.runtime = text(record->runtime);
    entry.modulePath = path;
    addEntry(entries, entry);
  }
}

std::wstring describe(const CheckEntry& entry)
{
  std::wstring d = L"Module \"" + entry.modulePath + L"\":\n\tLibrary: " + entry.name + L" " + entry.version;
  if (!entry.module.empty())
    d += L" (" + entry.module + L")";
  d += L"\n\tRuntime: " + entry.runtime + L"\n";
  return d;
}

// True when the user answered No.
bool askToGoOn(const std::wstring& caption, const std::wstring& message)
{
  QuestionHandler handler;
  {
    std::lock_guard<std::mutex> guard(handlerMutex());
    handler = handlerSlot();
  }
  QuestionAnswer answer = QuestionAnswer::NotShown;
  if (handler) {
    try {
      answer = handler(caption, message);
    } catch (...) {
      answer = QuestionAnswer::NotShown;
    }
  }
  if (answer == QuestionAnswer::NotShown)
    Lumeno::Log::getInstance().error("Basics", caption + L": " + message);
  return answer == QuestionAnswer::No;
}

}  // namespace

void setQuestionHandler(QuestionHandler handler)
{
  std::lock_guard<std::mutex> guard(handlerMutex());
  handlerSlot() = std::move(handler);
}

bool VerifyModule(const wchar_t* moduleName)
{
  const std::wstring name = text(moduleName);
  std::vector<CheckEntry> entries;
  try {
    readTable(name, name, entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].module.empty())
        continue;
      // Copies: reading may grow the list.
      const std::wstring module = entries[i].module;
      const std::wstring requiring = entries[i].modulePath;
      readTable(module, requiring, entries);
    }
    return true;
  } catch (const CompatibilityException& e) {
    const std::wstring message = L"The following modules use incompatible libraries:\n\n" +
                                 describe(e.recorded) + L"\n" + describe(e.conflicting) + L"\nExit now?";
    return askToGoOn(L"Version Error", message);
  } catch (const DynLoaderException& e) {
    std::wstring message;
    if (e.symbol.empty())
      message = L"Invalid dependency table in module \"" + e.requiringModule + L"\": required module \"" +
                e.module + L"\" was not loaded.";
    else
      message = L"Missing dependency table from module \"" + e.module + L"\".";
    return askToGoOn(L"Library Error", message + L"\n\nExit now?");
  }
}

bool VerifyModule(const char* moduleName)
{
  return VerifyModule(FileUtility::utf8_decode(moduleName != nullptr ? moduleName : "").c_str());
}

}  // namespace Version
}  // namespace QRN
