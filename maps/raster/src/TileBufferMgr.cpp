#include <PixStore/TileBufferMgr.h>

#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverObj.h>
#include <PixStore/PixStore.h>
#include <PixStore/TileBuffer.h>

#include "ToolkitTiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kTileModified = 2;
constexpr int kTileCached = 4;

int tileCeilDiv(int a, int b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

// Every channel of every pixel takes the default value.
void tileFillPixels(unsigned size, char* data, pxs::EPixelChannelDepth depth, pxs::DefaultPixel value)
{
    if (depth == pxs::ePixelDepth8) {
        std::memset(data, static_cast<unsigned char>(value.i & 0xFF), size);
    } else if (depth == pxs::ePixelDepth16) {
        const std::uint16_t word = static_cast<std::uint16_t>(value.i & 0xFFFF);
        for (unsigned i = 0; i + 2 <= size; i += 2)
            std::memcpy(data + i, &word, 2);
    } else {
        for (unsigned i = 0; i + 4 <= size; i += 4)
            std::memcpy(data + i, &value, 4);
    }
}

int tileRowStride(const CPixImage* image, int tileWidth)
{
    if (!image)
        return 0;
    return (image->GetChannelCount() * static_cast<int>(image->GetChannelDepth()) * tileWidth + 3) / 4 * 4;
}

}  // namespace

CTileBufferMgr::CTileBufferMgr(CPixImage* image, int tileWidth, int tileHeight)
    : m_tileWidth(tileWidth),
      m_tileHeight(tileHeight),
      m_rowStride(tileRowStride(image, tileWidth)),
      m_pImage(image),
      m_tileBytes(m_rowStride * tileHeight)
{
    m_tileLocks.reserve(8);
}

CTileBufferMgr::~CTileBufferMgr()
{
    // The no-save rule stands, but modified tiles do not go unnoticed.
    const int modified = CTileBufferMgr::ModifiedTileCount();
    CTileBufferMgr::ReleaseAllTiles(false);
    {
        // Tiles still held (a broken contract) become orphans, never freed under their holder.
        std::lock_guard<std::recursive_mutex> hold(m_mapLock);
        for (auto& entry : m_tiles) {
            entry.second->m_pOwner = nullptr;
            CBufferMemoryMgr::Instance()->NoteOrphan();
        }
        m_tiles.clear();
        m_tileIndex.Clear();
    }
    CBufferMemoryMgr::Instance()->DropOrphans();
    CTileBufferMgr::DropCache();
    if (m_pCacheObj) {
        if (CDriver* driver = m_pCacheObj->GetDriver())
            driver->DestroyDriverObj(m_pCacheObj);
        else
            delete m_pCacheObj;
    }
    if (modified > 0) {
        const std::string text = "CTileBufferMgr: " + std::to_string(modified) +
                                 " modified tile(s) dropped without being saved.";
        CPixStore::RaiseError(text.c_str());
    }
}

CTileBufferMgr::TileLockEntry* CTileBufferMgr::FindLockEntry(int column, int row)
{
    for (TileLockEntry& entry : m_tileLocks)
        if (entry.key.first == column && entry.key.second == row)
            return &entry;
    return nullptr;
}

void CTileBufferMgr::LockTile(int column, int row)
{
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> hold(m_tableMutex);
    TileLockEntry* entry = FindLockEntry(column, row);
    if (!entry) {
        m_tileLocks.push_back(TileLockEntry{TileKey(column, row), self, 1, 0});
        return;
    }
    if (entry->depth > 0 && entry->holder == self) {
        ++entry->depth;
        return;
    }
    ++entry->waiters;
    // The table may move while this thread sleeps: look the entry up anew.
    m_tileUnlocked.wait(hold, [&] {
        entry = FindLockEntry(column, row);
        return entry->depth == 0;
    });
    --entry->waiters;
    entry->holder = self;
    entry->depth = 1;
}

void CTileBufferMgr::UnlockTile(int column, int row)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(m_tableMutex);
        TileLockEntry* entry = FindLockEntry(column, row);
        if (!entry || entry->depth == 0)
            return;
        if (--entry->depth > 0)
            return;
        if (entry->waiters > 0) {
            wake = true;
        } else {
            *entry = m_tileLocks.back();
            m_tileLocks.pop_back();
        }
    }
    if (wake)
        m_tileUnlocked.notify_all();
}

bool CTileBufferMgr::TryLockTile(int column, int row)
{
    std::lock_guard<std::mutex> hold(m_tableMutex);
    if (FindLockEntry(column, row))
        return false;
    m_tileLocks.push_back(TileLockEntry{TileKey(column, row), std::this_thread::get_id(), 1, 0});
    return true;
}

CTileBuffer* CTileBufferMgr::FindBuffer(int column, int row) const
{
    std::lock_guard<std::recursive_mutex> hold(m_mapLock);
    CTileBuffer* const* found = m_tileIndex.Find(column, row);
    return found ? *found : nullptr;
}

bool CTileBufferMgr::IsMapped(int column, int row) const { return FindBuffer(column, row) != nullptr; }

CTileBuffer* CTileBufferMgr::GetTile(int column, int row, EGetTileMode mode, int* error)
{
    LockTile(column, row);
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
    CTileBuffer* buffer = FindBuffer(column, row);
    if (buffer) {
        memory->MxLastUsedBuffer(buffer);
    } else {
        if (!memory->MakeRoom(static_cast<std::uint64_t>(m_tileBytes), nullptr)) {
            if (error)
                *error = pxs::ePxsNoMemory;
            UnlockTile(column, row);
            return nullptr;
        }
        int created = pxs::ePxsOk;
        buffer = CreateTileBuffer(column, row, &created);
        if (!buffer) {
            if (error)
                *error = created;
            UnlockTile(column, row);
            return nullptr;
        }
    }
    TakeLock(buffer, mode, column, row);
    return buffer;
}

// Called with the tile's lock held; lets it go before waiting for the buffer.
void CTileBufferMgr::TakeLock(CTileBuffer* buffer, EGetTileMode mode, int column, int row)
{
    gmcu::CRwLock* lock = buffer->AttachLock();
    buffer->m_handedOut.store(true, std::memory_order_release);
    UnlockTile(column, row);
    if (mode == eGetTileRead) {
        lock->ReadLock();
    } else {
        lock->WriteLock();
        SetTileDirty(column, row, true);
    }
}

void CTileBufferMgr::ReleaseTile(CTileBuffer* buffer)
{
    if (!buffer)
        return;
    const int column = buffer->m_column;
    const int row = buffer->m_row;
    {
        // Nobody holds or waits for the tile: holding the table mutex keeps
        // it so, which is what the tile's lock would give for the hand-back.
        std::lock_guard<std::mutex> hold(m_tableMutex);
        if (!FindLockEntry(column, row)) {
            UnlockBuffer(buffer);
            return;
        }
    }
    LockTile(column, row);
    UnlockBuffer(buffer);
    UnlockTile(column, row);
}

void CTileBufferMgr::UnlockBuffer(CTileBuffer* buffer)
{
    gmcu::CRwLock* lock = buffer->m_pLock.load();
    if (!lock)
        return;
    lock->Unlock();
    if (--lock->m_holds == 0) {
        buffer->m_pLock.store(nullptr, std::memory_order_release);
        gmcu::RwLockPool().Release(lock);
    }
}

CTileBuffer* CTileBufferMgr::CreateTileBuffer(int column, int row, int* error)
{
    CTileBuffer* buffer = nullptr;
    CDriverObj* file = m_pImage ? m_pImage->GetDriverObj() : nullptr;
    if (IsTileCached(column, row))
        buffer = LoadTileFromCache(column, row, error);
    else if (file && file->CheckFileExists() == pxs::ePxsOk)
        buffer = LoadTileFromFile(column, row, error);
    else
        buffer = NewDefaultTile(column, row, error);
    if (buffer)
        AddTileBuffer(column, row, buffer);
    return buffer;
}

CTileBuffer* CTileBufferMgr::LoadTileFromCache(int column, int row, int* error)
{
    if (!m_pCacheObj)
        return nullptr;
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
    CTileBuffer* buffer = memory->AllocBuffer(this, column, row, static_cast<unsigned>(m_tileBytes));
    if (!buffer) {
        *error = pxs::ePxsNoMemory;
        return nullptr;
    }
    TmplRect<int> full(column * m_tileWidth, row * m_tileHeight, (column + 1) * m_tileWidth, (row + 1) * m_tileHeight);
    if (m_pCacheObj->ReadTile(&full, buffer->m_pData, m_rowStride) != pxs::ePxsOk) {
        memory->FreeBuffer(buffer);
        *error = pxs::ePxsOk;
        return nullptr;
    }
    return buffer;
}

CTileBuffer* CTileBufferMgr::LoadTileFromFile(int column, int row, int* error)
{
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
    CTileBuffer* buffer = memory->AllocBuffer(this, column, row, static_cast<unsigned>(m_tileBytes));
    if (!buffer) {
        *error = pxs::ePxsNoMemory;
        return nullptr;
    }
    TmplRect<int> part;
    GetTileRect(column, row, part);
    const pxs::EPxsError read = m_pImage->GetDriverObj()->ReadTile(&part, buffer->m_pData, m_rowStride);
    if (read != pxs::ePxsOk) {
        memory->FreeBuffer(buffer);
        *error = read;
        return nullptr;
    }
    return buffer;
}

CTileBuffer* CTileBufferMgr::NewDefaultTile(int column, int row, int* error)
{
    CTileBuffer* buffer =
        CBufferMemoryMgr::Instance()->AllocBuffer(this, column, row, static_cast<unsigned>(m_tileBytes));
    if (!buffer) {
        *error = pxs::ePxsNoMemory;
        return nullptr;
    }
    tileFillPixels(buffer->m_size, buffer->m_pData, m_pImage ? m_pImage->GetChannelDepth() : pxs::ePixelDepth8,
                   m_pImage ? m_pImage->GetDefaultPixel() : pxs::DefaultPixel{0});
    return buffer;
}

void CTileBufferMgr::AddTileBuffer(int column, int row, CTileBuffer* buffer)
{
    std::lock_guard<std::recursive_mutex> hold(m_mapLock);
    buffer->m_pOwner = this;
    buffer->m_stride = m_rowStride;
    m_tileIndex(column, row) = buffer;
    m_tiles[{column, row}] = buffer;
}

void CTileBufferMgr::RemoveTileBufferFromMap(int column, int row)
{
    std::lock_guard<std::recursive_mutex> hold(m_mapLock);
    const auto it = m_tiles.find({column, row});
    if (it == m_tiles.end()) {
        std::fprintf(stderr, "Error in RemoveTileBufferFromMap: %d %d\n", column, row);
        return;
    }
    it->second->m_pOwner = nullptr;
    CBufferMemoryMgr::Instance()->NoteOrphan();
    m_tiles.erase(it);
    m_tileIndex.Erase(column, row);
}

int CTileBufferMgr::ReleaseAllTiles(bool save)
{
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
    int kept = 0;
    {
        std::lock_guard<std::recursive_mutex> list(memory->GetListLock());
        std::lock_guard<std::recursive_mutex> map(m_mapLock);
        std::vector<CTileBuffer*> buffers;
        for (const auto& entry : m_tiles)
            buffers.push_back(entry.second);
        for (CTileBuffer* buffer : buffers)
            if (FreeBufferLocked(buffer, save) == 0)
                ++kept;
        // Flags of the tiles that went; a tile still held keeps its own.
        m_flags.KeepIf([&](int column, int row, int&) { return m_tileIndex.Find(column, row) != nullptr; });
        memory->DropOrphans();
    }
    return kept;
}

void CTileBufferMgr::SaveAllTiles(bool)
{
    std::lock_guard<std::recursive_mutex> map(m_mapLock);
    std::vector<CTileBuffer*> buffers;
    for (const auto& entry : m_tiles)
        buffers.push_back(entry.second);
    for (CTileBuffer* buffer : buffers)
        SaveBufferIfDirty(buffer);
}

int CTileBufferMgr::FreeBuffer(CTileBuffer* buffer, bool save)
{
    std::lock_guard<std::recursive_mutex> map(m_mapLock);
    return FreeBufferLocked(buffer, save);
}

int CTileBufferMgr::FreeBufferLocked(CTileBuffer* buffer, bool save)
{
    if (!buffer || buffer->m_pLock.load() || !buffer->m_handedOut)
        return 0;
    const int column = buffer->m_column;
    const int row = buffer->m_row;
    if (!TryLockTile(column, row))
        return 0;
    // Nobody can take the tile now; look again.
    int freed = 0;
    if (!buffer->m_pLock.load() && buffer->m_handedOut)
        freed = DropBuffer(buffer, save);
    UnlockTile(column, row);
    return freed;
}

int CTileBufferMgr::DropBuffer(CTileBuffer* buffer, bool save)
{
    const int column = buffer->m_column;
    const int row = buffer->m_row;
    if (save && IsTileDirty(column, row)) {
        const bool kept = m_writeThrough ? SaveBufferIfDirty(buffer) : CacheTile(column, row);
        if (!kept)
            return 0;
    }
    RemoveTileBufferFromMap(column, row);
    return static_cast<int>(buffer->m_size);
}

bool CTileBufferMgr::IsLoadedAt(double x, double y)
{
    if (!m_pImage || m_tileWidth <= 0 || m_tileHeight <= 0)
        return false;
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    TmplPoint<long> tile;
    if (!GetTileByPoint(ix, iy, tile))
        return false;
    const int c = static_cast<int>(tile.x);
    const int r = static_cast<int>(tile.y);
    if (!IsMapped(c, r))
        return false;
    const bool firstColumn = ix == c * m_tileWidth;
    const bool firstRow = iy == r * m_tileHeight;
    if (firstColumn && !IsMapped(c + 1, r))
        return false;
    if (firstRow && !IsMapped(c, r + 1))
        return false;
    if (firstColumn && firstRow && !IsMapped(c + 1, r + 1))
        return false;
    return true;
}

const char* CTileBufferMgr::GetFileName()
{
    CDriverObj* file = m_pImage ? m_pImage->GetDriverObj() : nullptr;
    return file ? file->GetFileName() : nullptr;
}

int CTileBufferMgr::Unload()
{
    const int kept = ReleaseAllTiles(false);
    DropCache();
    return kept;
}

bool CTileBufferMgr::CacheTile(int column, int row)
{
    if (!m_pCacheObj)
        return false;
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
    if (memory->GetCachedBytes() + static_cast<std::uint64_t>(m_tileBytes) > memory->GetDiskCacheBudget())
        return false;
    CTileBuffer* buffer = FindBuffer(column, row);
    if (!buffer) {
        CPixStore::RaiseError("Error in CImgTileInfo::CacheTile:\nbuffer does not exist.");
        return false;
    }
    const pxs::SImageInfo info = m_pImage ? m_pImage->GetImageInfo() : pxs::SImageInfo();
    const pxs::DefaultPixel zero{0};
    TmplRect<int> full(column * m_tileWidth, row * m_tileHeight, (column + 1) * m_tileWidth, (row + 1) * m_tileHeight);
    // Write, then end the series, so that a buffering driver flushes the tile.
    bool written = m_pCacheObj->CreateIfMissing(&info, &zero, nullptr, nullptr) == pxs::ePxsOk;
    written = written && m_pCacheObj->WriteTile(&full, buffer->m_pData, m_rowStride) == pxs::ePxsOk;
    written = m_pCacheObj->EndWrite() == pxs::ePxsOk && written;
    if (!written)
        return false;
    if (!SetTileCached(column, row, true)) {
        {
            std::lock_guard<std::recursive_mutex> map(m_mapLock);
            m_cachedBytes += static_cast<std::uint64_t>(m_tileBytes);
        }
        memory->ReserveCacheSpace(static_cast<std::uint64_t>(m_tileBytes));
    }
    return true;
}

void CTileBufferMgr::UncacheTile(int column, int row)
{
    if (m_pCacheObj) {
        TmplRect<int> full(column * m_tileWidth, row * m_tileHeight, (column + 1) * m_tileWidth,
                           (row + 1) * m_tileHeight);
        m_pCacheObj->DestroyRegionOnFile(full);
    }
    if (!SetTileCached(column, row, false))
        return;
    {
        std::lock_guard<std::recursive_mutex> map(m_mapLock);
        m_cachedBytes -= std::min<std::uint64_t>(m_cachedBytes, static_cast<std::uint64_t>(m_tileBytes));
    }
    CBufferMemoryMgr::Instance()->ReleaseCacheSpace(static_cast<std::uint64_t>(m_tileBytes));
}

void CTileBufferMgr::DropCache()
{
    if (m_pCacheObj)
        m_pCacheObj->RemoveFiles();
    std::uint64_t bytes;
    {
        std::lock_guard<std::recursive_mutex> map(m_mapLock);
        bytes = m_cachedBytes;
        m_cachedBytes = 0;
        m_flags.KeepIf([](int, int, int& flags) {
            flags &= ~kTileCached;
            return flags != 0;
        });
    }
    CBufferMemoryMgr::Instance()->ReleaseCacheSpace(bytes);
}

bool CTileBufferMgr::SaveTileToFile(int column, int row)
{
    if (!IsTileDirty(column, row))
        return false;
    CTileBuffer* buffer = FindBuffer(column, row);
    if (!buffer) {
        if (!IsTileCached(column, row)) {
            std::fprintf(stderr, "*** CTileBufferMgr::SaveTileToFile: mismatch error, tile was dirty but not in RAM "
                                 "neither in cache.\r\n");
            return false;
        }
        LockTile(column, row);
        int error = 0;
        if (CBufferMemoryMgr::Instance()->MakeRoom(static_cast<std::uint64_t>(m_tileBytes), nullptr))
            buffer = LoadTileFromCache(column, row, &error);
        if (buffer) {
            AddTileBuffer(column, row, buffer);
            // Fully made: it may be pushed out like any tile handed back.
            buffer->m_handedOut = true;
        }
        UnlockTile(column, row);
        if (!buffer)
            return false;
    }
    const bool written = WriteBuffer(buffer);
    if (written) {
        SetTileDirty(column, row, false);
        if (IsTileCached(column, row))
            UncacheTile(column, row);
    }
    return written;
}

bool CTileBufferMgr::SaveBufferIfDirty(CTileBuffer* buffer)
{
    if (!buffer)
        return false;
    const int column = buffer->m_column;
    const int row = buffer->m_row;
    LockTile(column, row);
    bool written = false;
    if (IsTileDirty(column, row)) {
        written = WriteBuffer(buffer);
        if (written)
            SetTileDirty(column, row, false);
    }
    UnlockTile(column, row);
    return written;
}

bool CTileBufferMgr::WriteBuffer(CTileBuffer* buffer)
{
    return m_pImage && m_pImage->SaveTileToDisk(buffer, nullptr) == pxs::ePxsOk;
}

bool CTileBufferMgr::SetFlag(int column, int row, int flag, bool on)
{
    std::lock_guard<std::recursive_mutex> map(m_mapLock);
    if (on) {
        int& flags = m_flags(column, row);
        const bool previous = flags & flag;
        flags |= flag;
        return previous;
    }
    int* flags = m_flags.Find(column, row);
    if (!flags || !(*flags & flag))
        return false;
    *flags &= ~flag;
    if (*flags == 0)
        m_flags.Erase(column, row);
    return true;
}

bool CTileBufferMgr::SetTileDirty(int column, int row, bool dirty) { return SetFlag(column, row, kTileModified, dirty); }

bool CTileBufferMgr::SetTileCached(int column, int row, bool cached) { return SetFlag(column, row, kTileCached, cached); }

bool CTileBufferMgr::IsTileDirty(int column, int row)
{
    std::lock_guard<std::recursive_mutex> map(m_mapLock);
    const int* flags = m_flags.Find(column, row);
    return flags && (*flags & kTileModified);
}

int CTileBufferMgr::ModifiedTileCount() const
{
    std::lock_guard<std::recursive_mutex> map(m_mapLock);
    int modified = 0;
    m_flags.ForEach([&](int, int, int flags) {
        if (flags & kTileModified)
            ++modified;
    });
    return modified;
}

bool CTileBufferMgr::IsTileCached(int column, int row)
{
    std::lock_guard<std::recursive_mutex> map(m_mapLock);
    const int* flags = m_flags.Find(column, row);
    return flags && (*flags & kTileCached);
}

bool CTileBufferMgr::GetTileFlags(int column, int row, bool* modified, bool* cached)
{
    std::lock_guard<std::recursive_mutex> map(m_mapLock);
    const int* found = m_flags.Find(column, row);
    const int flags = found ? *found : 0;
    if (modified)
        *modified = flags & kTileModified;
    if (cached)
        *cached = flags & kTileCached;
    return flags != 0;
}

bool CTileBufferMgr::PreloadTiles(const TmplRect<int>& tiles)
{
    for (int r = tiles.y0; r < tiles.y1; ++r)
        for (int c = tiles.x0; c < tiles.x1; ++c) {
            if (IsTileCached(c, r))
                continue;
            int error = 0;
            CTileBuffer* buffer = GetTile(c, r, eGetTileRead, &error);
            if (!buffer)
                return false;
            ReleaseTile(buffer);
        }
    return true;
}

bool CTileBufferMgr::GetTileRect(int column, int row, TmplRect<int>& rect) const
{
    const TmplRect<int> tile(column * m_tileWidth, row * m_tileHeight, (column + 1) * m_tileWidth,
                             (row + 1) * m_tileHeight);
    rect = m_pImage ? tile.Intersect(m_pImage->GetImageRect()) : tile;
    rect.yUp = 0;
    rect.extra = 0;
    return true;
}

bool CTileBufferMgr::GetTileByPoint(int x, int y, TmplPoint<long>& tile) const
{
    if (!m_pImage || m_tileWidth <= 0 || m_tileHeight <= 0)
        return false;
    const TmplRect<int>& r = m_pImage->GetImageRect();
    if (x < r.x0 || x >= r.x1 || y < r.y0 || y >= r.y1)
        return false;
    tile = TmplPoint<long>(toolkit::FloorDiv(x, m_tileWidth), toolkit::FloorDiv(y, m_tileHeight));
    return true;
}

bool CTileBufferMgr::ImageToTileCoord(int column, int row, TmplRect<int>& rect) const
{
    rect.x0 -= column * m_tileWidth;
    rect.x1 -= column * m_tileWidth;
    rect.y0 -= row * m_tileHeight;
    rect.y1 -= row * m_tileHeight;
    return true;
}

void CTileBufferMgr::GetTilesByPixels(TmplRect<int>& tiles, const TmplRect<int>* pixels) const
{
    tiles = TmplRect<int>();
    if (!m_pImage || m_tileWidth <= 0 || m_tileHeight <= 0)
        return;
    const TmplRect<int> area = pixels ? pixels->Intersect(m_pImage->GetImageRect()) : m_pImage->GetImageRect();
    if (area.IsEmpty())
        return;
    tiles = TmplRect<int>(toolkit::FloorDiv(area.x0, m_tileWidth), toolkit::FloorDiv(area.y0, m_tileHeight),
                          tileCeilDiv(area.x1, m_tileWidth), tileCeilDiv(area.y1, m_tileHeight));
}

std::uint64_t CTileBufferMgr::GetCachedBytes() const
{
    std::lock_guard<std::recursive_mutex> map(m_mapLock);
    return m_cachedBytes;
}

void CTileBufferMgr::SetCacheDriverObj(CDriverObj* obj)
{
    if (obj == m_pCacheObj)
        return;
    if (m_pCacheObj) {
        if (CDriver* driver = m_pCacheObj->GetDriver())
            driver->DestroyDriverObj(m_pCacheObj);
        else
            delete m_pCacheObj;
    }
    m_pCacheObj = obj;
}
