#pragma once
// CDriverMgr: the process-wide registry of raster drivers, in registration
// order (the order decides which driver wins a file), with the plug-in
// module each came from and named text properties ("ProjectionDataDir").
//
// The registry never owns a driver and has no lock: drivers are registered,
// removed and reordered during initialisation and shutdown on one thread;
// afterwards lookups only read. Lookups answer null; removing or forgetting
// what is not there does nothing.

#include <PixStore/PixStoreExport.h>

#include <map>
#include <string>
#include <vector>

class CDriver;

class PIXSTORE_EXPORT CDriverMgr {
public:
    // The registry, created on first call, living until the process ends.
    static CDriverMgr* GetInstance();

    // Appends the driver to the module's list and to the driver list (no
    // check for duplicates).
    void RegisterDriver(void* module, CDriver* driver);
    // Takes the driver's last occurrence out of the driver list; the module
    // table is not changed.
    void RemoveDriver(CDriver* driver);
    // Removes each driver the module registered (last occurrence, in
    // registration order) and drops the module.
    void ForgetModule(void* module);
    bool IsComingFrom(void* module, CDriver* driver) const;
    // Whether drivers of the module are registered.
    bool HasModule(void* module) const { return m_modules.count(module) != 0; }
    // Calls fn once for each module, in ascending handle order; fn may forget
    // the module it is called for.
    void PerformOnModules(void (*fn)(void* module));

    int GetDriverCount() const { return static_cast<int>(m_drivers.size()); }
    CDriver* GetDriverByIdx(int index) const;
    // The first driver whose GetType equals the text ignoring case.
    CDriver* GetDriverByType(const char* type) const;
    // A name "type=<type>;<file>" selects the driver by type and moves the
    // caller's pointer to <file>; without ";" the answer is null and the
    // pointer stays at <type>; with ";" as the last character the pointer
    // stays at <type>. Any other name: the first driver whose CanOpen takes it.
    CDriver* GetDriverByFile(const char*& name) const;

    // A null key does nothing; a null value removes the key; a key already
    // set keeps its first value.
    void SetProperty(const char* key, const char* value);
    const char* GetProperty(const char* key) const;

    // Moves the drivers named by the first word of each line of the file to
    // the front, in file order; the others follow in their order. Nothing
    // happens for a null, empty or missing file.
    void ReorderByListFile(const char* file);

private:
    CDriverMgr() = default;
    CDriverMgr(const CDriverMgr&) = delete;
    CDriverMgr& operator=(const CDriverMgr&) = delete;

    std::vector<CDriver*> m_drivers;
    std::map<void*, std::vector<CDriver*>> m_modules;
    std::map<std::string, std::string> m_properties;
};
