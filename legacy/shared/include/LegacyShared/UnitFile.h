#pragma once
// Direct-access files of the older family: fixed-length records numbered
// from 1, opened on a unit number. Opening a unit closes what was open
// there. A read of bytes that the file does not hold fails; nothing is
// padded. Files are untrusted: every read is bounds-checked.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Legacy {

class UnitFile {
public:
    enum class Mode {
        ReadExisting,       // an existing file, read only
        UpdateExisting,     // an existing file, read and write, kept as it is
        CreateOrUpdate,     // created when missing, records replaced in place
        CreateTruncate,     // created when missing, emptied when present
    };

    // recordUnits: the record length in 4-byte units; at least 1.
    static std::unique_ptr<UnitFile> open(const std::string& path, int64_t recordUnits, Mode mode);
    ~UnitFile();
    UnitFile(const UnitFile&) = delete;
    UnitFile& operator=(const UnitFile&) = delete;

    int64_t recordLength() const { return recordLength_; }

    // Reads `bytes` (at most one record) from the start of record `record`.
    bool read(int64_t record, void* out, std::size_t bytes) const;
    // Reads what the file holds of `bytes` from record 1 on; returns the count.
    std::size_t readUpTo(void* out, std::size_t bytes) const;
    // Writes `bytes` (at most one record) at the start of `record`.
    bool write(int64_t record, const void* data, std::size_t bytes);
    // Writes contiguous bytes from the start of `record` on, across records.
    bool writeSpan(int64_t record, const void* data, std::size_t bytes);

private:
    UnitFile(int fd, int64_t recordLength) : fd_(fd), recordLength_(recordLength) {}
    int fd_;
    int64_t recordLength_;
};

// The units of one deliverable.
class UnitTable {
public:
    // Closes what is open on `unit`, then opens; nullptr when the open fails.
    UnitFile* open(int32_t unit, const std::string& path, int64_t recordUnits, UnitFile::Mode mode);
    void close(int32_t unit);
    UnitFile* get(int32_t unit) const;

private:
    std::map<int32_t, std::unique_ptr<UnitFile>> units_;
};

}  // namespace Legacy
