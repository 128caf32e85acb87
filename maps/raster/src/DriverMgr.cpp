#include <PixStore/DriverMgr.h>

#include <PixStore/Driver.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <strings.h>

CDriverMgr* CDriverMgr::GetInstance()
{
    // Never destroyed: drivers that are static objects of a plug-in still
    // loaded at exit take themselves out in their destructors, which may
    // run after a static registry's.
    static CDriverMgr* const instance = new CDriverMgr;
    return instance;
}

void CDriverMgr::RegisterDriver(void* module, CDriver* driver)
{
    m_modules[module].push_back(driver);
    m_drivers.push_back(driver);
}

void CDriverMgr::RemoveDriver(CDriver* driver)
{
    const auto last = std::find(m_drivers.rbegin(), m_drivers.rend(), driver);
    if (last != m_drivers.rend())
        m_drivers.erase(std::next(last).base());
}

void CDriverMgr::ForgetModule(void* module)
{
    const auto it = m_modules.find(module);
    if (it == m_modules.end())
        return;
    for (CDriver* driver : it->second)
        RemoveDriver(driver);
    m_modules.erase(it);
}

bool CDriverMgr::IsComingFrom(void* module, CDriver* driver) const
{
    const auto it = m_modules.find(module);
    return it != m_modules.end() && std::find(it->second.begin(), it->second.end(), driver) != it->second.end();
}

void CDriverMgr::PerformOnModules(void (*fn)(void* module))
{
    if (!fn)
        return;
    // A snapshot: fn may forget the module it is called for.
    std::vector<void*> modules;
    for (const auto& entry : m_modules)
        modules.push_back(entry.first);
    for (void* module : modules)
        if (m_modules.count(module))
            fn(module);
}

CDriver* CDriverMgr::GetDriverByIdx(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_drivers.size()))
        return nullptr;
    return m_drivers[static_cast<size_t>(index)];
}

CDriver* CDriverMgr::GetDriverByType(const char* type) const
{
    if (!type)
        return nullptr;
    for (CDriver* driver : m_drivers) {
        const char* own = driver->GetType();
        if (own && strcasecmp(own, type) == 0)
            return driver;
    }
    return nullptr;
}

CDriver* CDriverMgr::GetDriverByFile(const char*& name) const
{
    if (!name)
        return nullptr;
    if (strncasecmp(name, "type=", 5) != 0) {
        for (CDriver* driver : m_drivers)
            if (driver->CanOpen(name))
                return driver;
        return nullptr;
    }
    name += 5;
    const char* semicolon = std::strchr(name, ';');
    if (!semicolon)
        return nullptr;
    const std::string type(name, semicolon);
    CDriver* driver = GetDriverByType(type.c_str());
    if (driver && semicolon[1] != '\0')
        name = semicolon + 1;
    return driver;
}

void CDriverMgr::SetProperty(const char* key, const char* value)
{
    if (!key)
        return;
    if (!value) {
        m_properties.erase(key);
        return;
    }
    m_properties.emplace(key, value);
}

const char* CDriverMgr::GetProperty(const char* key) const
{
    if (!key)
        return nullptr;
    const auto it = m_properties.find(key);
    return it == m_properties.end() ? nullptr : it->second.c_str();
}

void CDriverMgr::ReorderByListFile(const char* file)
{
    if (!file || !*file)
        return;
    std::ifstream in(file);
    if (!in)
        return;
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find_first_of(" \t\r\n\v\f");
        words.push_back(line.substr(0, end));
    }
    if (words.empty())
        return;
    std::vector<CDriver*> ordered;
    for (const std::string& word : words) {
        if (word.empty())
            continue;
        if (CDriver* driver = GetDriverByType(word.c_str())) {
            ordered.push_back(driver);
            RemoveDriver(driver);
        }
    }
    ordered.insert(ordered.end(), m_drivers.begin(), m_drivers.end());
    m_drivers = std::move(ordered);
}
