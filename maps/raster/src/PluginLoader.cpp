#include <PixStore/PixStore.h>

#include <PixStore/DriverMgr.h>
#include <PixStore/PluginEntries.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kRegisterExport = "KxSdkDriverRegisterPlugin";
constexpr const char* kUnregisterExport = "KxSdkDriverUnregisterPlugin";

// Owned by the user or root and writable by nobody else: a module that
// anyone else could have put or changed there is not run.
bool pluginTrusted(const struct stat& st)
{
    const bool owner = st.st_uid == ::geteuid() || st.st_uid == 0;
    return owner && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool pluginName(const std::string& name)
{
    return name.find("Driver") != std::string::npos && name.size() > 3 &&
           name.compare(name.size() - 3, 3, ".so") == 0;
}

template <class Entry>
int pluginCall(void* module, const char* entry)
{
    if (!module)
        return pxs::ePxsNoPluginExport;
    auto fn = reinterpret_cast<Entry>(::dlsym(module, entry));
    if (!fn)
        return pxs::ePxsNoPluginExport;
    return fn(module);
}

}  // namespace

int CallRegisterMethod(void* module) { return pluginCall<pxs::PluginRegisterEntry>(module, kRegisterExport); }

int CallUnregisterMethod(void* module)
{
    return pluginCall<pxs::PluginUnregisterEntry>(module, kUnregisterExport);
}

bool IsPluginFileName(const std::string& name) { return pluginName(name); }

bool IsTrustedPluginPath(const char* path, bool folder)
{
    struct stat st {};
    if (!path || (folder ? ::stat(path, &st) : ::lstat(path, &st)) != 0)
        return false;
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return false;
    return pluginTrusted(st);
}

void Unload(void* module)
{
    if (module && ::dlsym(module, kUnregisterExport))
        CallUnregisterMethod(module);
}

void CPixStore::LoadPlugins(const char* folder)
{
    if (!folder || !*folder)
        return;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::canonical(folder, ec);
    if (ec)
        return;
    struct stat dirStat {};
    if (::stat(dir.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode))
        return;
    if (!pluginTrusted(dirStat)) {
        std::fprintf(stderr, "Plugin folder not loaded (owned by another user or writable by others) : %s\n",
                     dir.c_str());
        return;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (pluginName(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    CDriverMgr* registry = CDriverMgr::GetInstance();
    for (const std::string& name : names) {
        const std::string path = (dir / name).string();
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !pluginTrusted(st)) {
            std::fprintf(stderr, "Plugin not loaded (not a regular file of the user or root, or writable by others) : %s\n",
                         name.c_str());
            continue;
        }
        // A module loaded and registered already registers no second time.
        if (void* loaded = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            const bool registered = registry->HasModule(loaded);
            if (registered) {
                ::dlclose(loaded);
                continue;
            }
            CallRegisterMethod(loaded);
            continue;
        }
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "Error loading plugin : %s\n", name.c_str());
            continue;
        }
        // Without the export the module stays loaded and registers nothing.
        CallRegisterMethod(module);
    }
}
