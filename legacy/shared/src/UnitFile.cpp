/*
 * Reads and writes fixed-length records, numbered from 1, in regular files, and keeps open files
 * in a table by unit number. UnitFile owns its descriptor and closes it when destroyed; UnitTable
 * owns the UnitFile objects and hands out plain pointers. Every transfer passes its own offset, so
 * there is no shared file position and records can be taken in any order.
 */
#include "LegacyShared/UnitFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Legacy {

namespace {
// Bytes per record unit, as the family's files count them.
constexpr int64_t kUnitBytes = 4;
// Far beyond any record of the family; keeps offsets well inside off_t.
constexpr int64_t kMaxRecordUnits = 1 << 24;

bool fullPread(int fd, void* out, std::size_t bytes, int64_t offset)
{
    auto* p = static_cast<char*>(out);
    while (bytes > 0) {
        // A call may deliver only part of the bytes, so the loop goes on from where it stopped.
        // End of file before the last byte is a failure, with the buffer possibly partly filled.
        const ssize_t got = ::pread(fd, p, bytes, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        bytes -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

bool fullPwrite(int fd, const void* data, std::size_t bytes, int64_t offset)
{
    const auto* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const ssize_t put = ::pwrite(fd, p, bytes, offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        p += put;
        bytes -= static_cast<std::size_t>(put);
        offset += put;
    }
    return true;
}
}  // namespace

std::unique_ptr<UnitFile> UnitFile::open(const std::string& path, int64_t recordUnits, Mode mode)
{
    if (recordUnits < 1 || recordUnits > kMaxRecordUnits || path.empty())
        return nullptr;
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::ReadExisting: flags |= O_RDONLY; break;
    case Mode::UpdateExisting: flags |= O_RDWR; break;
    case Mode::CreateOrUpdate: flags |= O_RDWR | O_CREAT; break;
    case Mode::CreateTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // Offsets need a seekable file, so directories, pipes and devices are refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<UnitFile>(new UnitFile(fd, recordUnits * kUnitBytes));
}

UnitFile::~UnitFile()
{
    ::close(fd_);
}

bool UnitFile::read(int64_t record, void* out, std::size_t bytes) const
{
    // The record limit keeps the offset product from overflowing. With 100 units a record is 400
    // bytes, and record 3 starts at byte 800.
    if (record < 1 || static_cast<int64_t>(bytes) > recordLength_ || record > (INT64_MAX / recordLength_))
        return false;
    return fullPread(fd_, out, bytes, (record - 1) * recordLength_);
}

// Reads from the start of the file regardless of record length. A short file is not a failure: the
// count returned tells how much arrived, and an error also just ends the read.
std::size_t UnitFile::readUpTo(void* out, std::size_t bytes) const
{
    auto* p = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < bytes) {
        const ssize_t got = ::pread(fd_, p + done, bytes - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool UnitFile::write(int64_t record, const void* data, std::size_t bytes)
{
    if (static_cast<int64_t>(bytes) > recordLength_)
        return false;
    return writeSpan(record, data, bytes);
}

// Unlike write, lets the data run on into the following records. Halving the record limit leaves
// room for the span's length above its starting offset.
bool UnitFile::writeSpan(int64_t record, const void* data, std::size_t bytes)
{
    if (record < 1 || record > (INT64_MAX / recordLength_) / 2)
        return false;
    return fullPwrite(fd_, data, bytes, (record - 1) * recordLength_);
}

UnitFile* UnitTable::open(int32_t unit, const std::string& path, int64_t recordUnits, UnitFile::Mode mode)
{
    // The unit's previous file is closed first, so pointers to it become invalid and the unit
    // stays empty if the new open fails.
    close(unit);
    auto file = UnitFile::open(path, recordUnits, mode);
    if (!file)
        return nullptr;
    // The pointer stays valid until the unit is closed or opened again, because moving the
    // unique_ptr does not move the file object.
    UnitFile* raw = file.get();
    units_[unit] = std::move(file);
    return raw;
}

void UnitTable::close(int32_t unit)
{
    units_.erase(unit);
}

UnitFile* UnitTable::get(int32_t unit) const
{
    const auto it = units_.find(unit);
    return it == units_.end() ? nullptr : it->second.get();
}

}  // namespace Legacy
