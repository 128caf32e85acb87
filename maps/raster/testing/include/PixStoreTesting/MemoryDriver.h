/*
 * Each driver object holds a name and a pointer back to its MemoryDriver, which owns the store,
 * the call counts and the failure switches, so objects opened under one name see the same tiles.
 * Open or OpenPyramidLevel sets the name, Create or CreateIfMissing enters it in the store, and
 * ReadTile and WriteTile then look up tiles by that name and an exact rectangle. EndWrite closes a
 * write series and CreateIfMissing begins the next, which is how late writes are spotted. The
 * driver must outlive its objects, since they keep a plain pointer to it.
 */
#pragma once
// An in-memory raster driver for the tests: files are entries of a shared
// store, tiles are byte blocks keyed by their rectangle. It counts the calls
// the library makes and fails the operations a test asks it to fail.

#include <PixStore/Driver.h>
#include <PixStore/DriverObj.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace pxs_test {

// The lock guards both containers. It is not recursive, so a method that holds it must not call
// another that takes it.
struct MemoryStore {
    std::mutex lock;
    std::set<std::string> files;
    // (file, x0, y0, x1, y1) -> rows of the tile
    std::map<std::tuple<std::string, int, int, int, int>, std::vector<char>> tiles;
};

struct CallCounts {
    std::atomic<int> reads{0};
    std::atomic<int> writes{0};
    std::atomic<int> endWrites{0};
    std::atomic<int> createIfMissing{0};
    std::atomic<int> writesAfterEnd{0};  // a write that came after EndWrite in one series
    std::vector<std::pair<std::string, std::string>> options;
};

// A raised switch fails the calls of that kind on all objects of the driver until the test lowers
// it.
struct Failures {
    std::atomic<bool> read{false};
    std::atomic<bool> write{false};
};

class MemoryDriver;

class MemoryDriverObj : public virtual CDriverObj {
public:
    MemoryDriverObj(MemoryDriver* driver, CPixImage* owner);

    bool IsWritable() override { return true; }
    bool HasInternalPyramid() override { return false; }
    pxs::EPxsError Create(const pxs::SImageInfo* info, const pxs::DefaultPixel*, const int*, const int*) override;
    pxs::EPxsError RemoveFiles() override;
    pxs::EPxsError CheckFileExists() override;
    pxs::EPxsError ReadTile(const TmplRect<int>* r, void* buffer, int stride) override;
    pxs::EPxsError WriteTile(const TmplRect<int>* r, const void* buffer, int stride) override;
    pxs::EPxsError GetImageInfo(pxs::SImageInfo* info, int* tw, int* th) override;
    pxs::EPxsError GetStoredPyramidCount(int* levels, int*) override
    {
        *levels = 0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetStoredPyramidLevelInfo(int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsLevelOutOfRange;
    }
    pxs::EPxsError SetOption(const char* key, const char* value) override;
    // A name is accepted whether or not the store has it; CheckFileExists tells the two cases
    // apart, so a new file can be opened before it is created.
    pxs::EPxsError Open(const char* name) override
    {
        if (!name)
            return pxs::ePxsNullText;
        m_name = name;
        return pxs::ePxsOk;
    }
    pxs::EPxsError OpenPyramidLevel(const char* base, int level, double factor) override
    {
        // A level is a separate file in the store: base "a.mem" with level 2 becomes "a.mem.2".
        // RemoveFiles on the base compares whole names and so leaves it in place.
        m_name = std::string(base) + "." + std::to_string(level);
        m_scale = factor;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetImageScale(double* scale) override
    {
        *scale = m_scale;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidCount(const TmplRect<int>*, int* count) override
    {
        *count = 0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>*, int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsNotSupported;
    }
    const char* GetOption(const char*) override { return nullptr; }
    CDriver* GetDriver() override;
    // The pointer refers to m_name and is good only until the name changes or the object is
    // destroyed.
    const char* GetFileName() override { return m_name.empty() ? nullptr : m_name.c_str(); }
    pxs::EPxsError GetFileList(std::vector<std::string>* list) override
    {
        list->push_back(m_name);
        return pxs::ePxsOk;
    }
    pxs::EPxsError CopyFilesTo(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill, const int* tw,
                                   const int* th) override;
    pxs::EPxsError EndWrite() override;
    pxs::EPxsError SetTileSize(int, int) override { return pxs::ePxsOk; }

private:
    MemoryDriver* m_driver;
    std::string m_name;
    double m_scale = 1;
    // Filled by Create alone and kept per object, not in the store; another object opened on the
    // same name does not get it.
    pxs::SImageInfo m_info;
    bool m_seriesEnded = false;
};

class MemoryDriver : public CDriver {
public:
    MemoryDriver(std::string type, std::string suffix) : m_type(std::move(type)), m_suffix(std::move(suffix)) {}

    CDriverObj* CreateDriverObj(CPixImage* image, int) override { return new MemoryDriverObj(this, image); }
    void DestroyDriverObj(CDriverObj* obj) override { delete obj; }
    const char* GetType() const override { return m_type.c_str(); }
    bool CanOpen(const char* file) override
    {
        ++canOpenCalls;
        const std::string f(file);
        // The size test comes first because the unsigned subtraction would wrap for a name shorter
        // than the suffix. With suffix ".mem", "a.mem" is compared from position 1 and matches; an
        // empty suffix matches every name.
        return f.size() >= m_suffix.size() && f.compare(f.size() - m_suffix.size(), m_suffix.size(), m_suffix) == 0;
    }
    bool IsGeoDriver() const override { return false; }
    pxs::EPxsError GetImageInfo(const char*, pxs::SImageInfo*, int*, int*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetPyramidCount(const char*, int* count) override
    {
        *count = 0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidLevelInfo(const char*, int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsNotSupported;
    }
    pxs::EPxsError CopyFiles(const char*, const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetFileList(const char* file, std::vector<std::string>* list) override
    {
        list->push_back(file);
        return pxs::ePxsOk;
    }
    pxs::EPxsError DestroyFiles(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }

    MemoryStore store;
    CallCounts calls;
    Failures fail;
    std::atomic<int> canOpenCalls{0};

private:
    std::string m_type;
    std::string m_suffix;
};

// CDriverObj is a virtual base, so a class derived from this one has to initialise it with the
// owner itself; the call here is then skipped.
inline MemoryDriverObj::MemoryDriverObj(MemoryDriver* driver, CPixImage* owner) : CDriverObj(owner), m_driver(driver) {}

inline CDriver* MemoryDriverObj::GetDriver() { return m_driver; }

inline pxs::EPxsError MemoryDriverObj::Create(const pxs::SImageInfo* info, const pxs::DefaultPixel*, const int*, const int*)
{
    if (m_name.empty())
        return pxs::ePxsNoFile;
    std::lock_guard<std::mutex> hold(m_driver->store.lock);
    m_driver->store.files.insert(m_name);
    if (info)
        m_info = *info;
    return pxs::ePxsOk;
}

inline pxs::EPxsError MemoryDriverObj::RemoveFiles()
{
    std::lock_guard<std::mutex> hold(m_driver->store.lock);
    m_driver->store.files.erase(m_name);
    // The name is one part of the key, so the whole map is walked. Erase hands back the next
    // iterator, as the erased one can no longer be advanced.
    for (auto it = m_driver->store.tiles.begin(); it != m_driver->store.tiles.end();)
        it = std::get<0>(it->first) == m_name ? m_driver->store.tiles.erase(it) : std::next(it);
    return pxs::ePxsOk;
}

inline pxs::EPxsError MemoryDriverObj::CheckFileExists()
{
    if (m_name.empty())
        return pxs::ePxsNoFile;
    std::lock_guard<std::mutex> hold(m_driver->store.lock);
    return m_driver->store.files.count(m_name) ? pxs::ePxsOk : pxs::ePxsFileMissing;
}

inline pxs::EPxsError MemoryDriverObj::ReadTile(const TmplRect<int>* r, void* buffer, int stride)
{
    ++m_driver->calls.reads;
    if (m_driver->fail.read)
        return pxs::ePxsCannotRead;
    std::lock_guard<std::mutex> hold(m_driver->store.lock);
    // Only the identical rectangle is found: after a write of (0,0,256,256), a read of
    // (0,0,128,128) takes the zero path below.
    const auto it = m_driver->store.tiles.find({m_name, r->x0, r->y0, r->x1, r->y1});
    if (it == m_driver->store.tiles.end()) {
        // A tile never written reads as zeros, as in a new file.
        for (int y = 0; y < r->GetHeight(); ++y)
            std::memset(static_cast<char*>(buffer) + static_cast<size_t>(y) * stride, 0, static_cast<size_t>(stride));
        return pxs::ePxsOk;
    }
    // The row length is recovered from the block, as the height follows from the key: 196608 bytes
    // over 256 rows gives 768. The caller's rows need room for that many bytes, whatever stride is
    // passed.
    const size_t rowBytes = it->second.size() / static_cast<size_t>(r->GetHeight());
    for (int y = 0; y < r->GetHeight(); ++y)
        std::memcpy(static_cast<char*>(buffer) + static_cast<size_t>(y) * stride, it->second.data() + y * rowBytes, rowBytes);
    return pxs::ePxsOk;
}

inline pxs::EPxsError MemoryDriverObj::WriteTile(const TmplRect<int>* r, const void* buffer, int stride)
{
    ++m_driver->calls.writes;
    // Counted before the failure switch is looked at, so a late write shows up even when it is
    // also made to fail.
    if (m_seriesEnded)
        ++m_driver->calls.writesAfterEnd;
    if (m_driver->fail.write)
        return pxs::ePxsCannotWrite;
    std::lock_guard<std::mutex> hold(m_driver->store.lock);
    // Whole strides are stored, padding included, so the source must be readable for stride times
    // height bytes.
    const size_t rowBytes = static_cast<size_t>(stride);
    std::vector<char> rows(rowBytes * static_cast<size_t>(r->GetHeight()));
    for (int y = 0; y < r->GetHeight(); ++y)
        std::memcpy(rows.data() + y * rowBytes, static_cast<const char*>(buffer) + static_cast<size_t>(y) * stride, rowBytes);
    m_driver->store.tiles[{m_name, r->x0, r->y0, r->x1, r->y1}] = std::move(rows);
    return pxs::ePxsOk;
}

inline pxs::EPxsError MemoryDriverObj::GetImageInfo(pxs::SImageInfo* info, int*, int*)
{
    *info = m_info;
    return pxs::ePxsOk;
}

inline pxs::EPxsError MemoryDriverObj::SetOption(const char* key, const char* value)
{
    m_driver->calls.options.emplace_back(key, value);
    return pxs::ePxsOk;
}

inline pxs::EPxsError MemoryDriverObj::CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill,
                                                       const int* tw, const int* th)
{
    ++m_driver->calls.createIfMissing;
    m_seriesEnded = false;
    // CheckFileExists and Create each take the store lock, so it must not be held here. With an
    // existing file, info is ignored and m_info stays as it was.
    return CheckFileExists() == pxs::ePxsOk ? pxs::ePxsOk : Create(info, fill, tw, th);
}

inline pxs::EPxsError MemoryDriverObj::EndWrite()
{
    ++m_driver->calls.endWrites;
    m_seriesEnded = true;
    return pxs::ePxsOk;
}

}  // namespace pxs_test
