/*
 * Create writes the header, then makes a data file of the full size; later calls work from the
 * image information in m_info, which Open loads from the header. ReadTile and WriteTile both go
 * through Transfer, which checks the rectangle against the image, computes the offset of each row
 * and moves it with one system call. No descriptor is kept between calls. A file counts as
 * existing when its header does. Open must come before Create, because it sets the name.
 */
#pragma once
// A raw-tile driver for the tests: one raw file of interleaved pixels (rows
// top-down, no padding) with an ENVI header "<file>.hdr" beside it, so GDAL
// reads what the library wrote. Tiles are read and written in place with
// pread and pwrite; a write outside the image is refused and counted.

#include <PixStore/Driver.h>
#include <PixStore/DriverObj.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pxs_test {

// Returns false and leaves info untouched if the header cannot be read, does not start with ENVI,
// or lacks a positive samples, lines or bands. On success only the rectangle, channels, depth and
// colour model are set, with the origin at 0,0.
inline bool ReadEnviHeader(const std::string& file, pxs::SImageInfo& info)
{
    std::ifstream in(file + ".hdr");
    std::string line;
    if (!std::getline(in, line) || line.rfind("ENVI", 0) != 0)
        return false;
    int samples = 0, lines = 0, bands = 0, type = 0;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        // Only trailing spaces are cut: "samples = 640" gives the key "samples", and atoi skips
        // the space before 640. A key of spaces alone becomes empty, because npos + 1 wraps to 0.
        key.erase(key.find_last_not_of(' ') + 1);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "samples")
            samples = value;
        else if (key == "lines")
            lines = value;
        else if (key == "bands")
            bands = value;
        else if (key == "data type")
            type = value;
    }
    if (samples <= 0 || lines <= 0 || bands <= 0)
        return false;
    info.rect = TmplRect<int>(0, 0, samples, lines);
    info.channels = bands;
    // The type codes must mirror the ones Create writes: 2 for 16-bit, 4 for float, and anything
    // else, a missing entry included, is taken as 8-bit.
    info.depth = type == 2 ? pxs::ePixelDepth16 : type == 4 ? pxs::ePixelDepth32F : pxs::ePixelDepth8;
    info.colorModel = bands == 4 ? pxs::eColorRGBA : bands == 3 ? pxs::eColorRGB : pxs::eColorGrey;
    return true;
}

class RawTileDriver;

class RawTileDriverObj : public virtual CDriverObj {
public:
    RawTileDriverObj(RawTileDriver* driver, CPixImage* owner) : CDriverObj(owner), m_driver(driver) {}

    bool IsWritable() override { return true; }
    bool HasInternalPyramid() override { return false; }
    pxs::EPxsError Create(const pxs::SImageInfo* info, const pxs::DefaultPixel*, const int*, const int*) override
    {
        if (!info || m_name.empty())
            return pxs::ePxsCannotWrite;
        const int type = info->depth == pxs::ePixelDepth16 ? 2 : info->depth == pxs::ePixelDepth32F ? 4 : 1;
        std::ofstream hdr(m_name + ".hdr", std::ios::trunc);
        // In "bip" order the channels of a pixel lie together, which is the layout Transfer's
        // offsets assume; a change to either must be made in both.
        hdr << "ENVI\ndescription = {PixStore test raster}\nsamples = " << info->rect.GetWidth()
            << "\nlines = " << info->rect.GetHeight() << "\nbands = " << info->channels
            << "\nheader offset = 0\nfile type = ENVI Standard\ndata type = " << type
            << "\ninterleave = bip\nbyte order = 0\n";
        if (!hdr)
            return pxs::ePxsCannotWrite;
        // This has to come before the sizing below, since FileBytes works from m_info.
        m_info = *info;
        const int fd = ::open(m_name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return pxs::ePxsCannotWrite;
        // The file was just cut to zero length, so growing it fills it with zero bytes and a tile
        // not yet written reads as zeros.
        const bool sized = ::ftruncate(fd, FileBytes()) == 0;
        ::close(fd);
        return sized ? pxs::ePxsOk : pxs::ePxsCannotWrite;
    }
    pxs::EPxsError RemoveFiles() override
    {
        ::unlink(m_name.c_str());
        ::unlink((m_name + ".hdr").c_str());
        return pxs::ePxsOk;
    }
    pxs::EPxsError CheckFileExists() override
    {
        if (m_name.empty())
            return pxs::ePxsNoFile;
        struct stat st;
        return ::stat((m_name + ".hdr").c_str(), &st) == 0 ? pxs::ePxsOk : pxs::ePxsFileMissing;
    }
    pxs::EPxsError ReadTile(const TmplRect<int>* r, void* buffer, int stride) override
    {
        return Transfer(r, static_cast<char*>(buffer), stride, false);
    }
    pxs::EPxsError WriteTile(const TmplRect<int>* r, const void* buffer, int stride) override;
    pxs::EPxsError GetImageInfo(pxs::SImageInfo* info, int* tw, int* th) override
    {
        if (info)
            *info = m_info;
        if (tw)
            *tw = 256;
        if (th)
            *th = 256;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetStoredPyramidCount(int* levels, int*) override
    {
        *levels = 0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetStoredPyramidLevelInfo(int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsLevelOutOfRange;
    }
    pxs::EPxsError Open(const char* name) override
    {
        if (!name)
            return pxs::ePxsNullText;
        m_name = name;
        // A missing or bad header is no error here: m_info keeps its former contents, and the name
        // is set so that Create can follow.
        ReadEnviHeader(m_name, m_info);
        return pxs::ePxsOk;
    }
    pxs::EPxsError OpenPyramidLevel(const char*, int, double) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetImageScale(double* scale) override
    {
        *scale = 1.0;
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
    const char* GetFileName() override { return m_name.empty() ? nullptr : m_name.c_str(); }
    pxs::EPxsError GetFileList(std::vector<std::string>* list) override
    {
        list->push_back(m_name);
        list->push_back(m_name + ".hdr");
        return pxs::ePxsOk;
    }
    pxs::EPxsError CopyFilesTo(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError CreateIfMissing(const pxs::SImageInfo* info, const pxs::DefaultPixel* fill, const int* tw,
                                   const int* th) override
    {
        return CheckFileExists() == pxs::ePxsOk ? pxs::ePxsOk : Create(info, fill, tw, th);
    }
    pxs::EPxsError EndWrite() override { return pxs::ePxsOk; }
    pxs::EPxsError SetTileSize(int, int) override { return pxs::ePxsOk; }

protected:
    // The numeric value of depth is used as bytes per channel. Widening the first factor keeps the
    // product in 64 bits: 50000 by 50000 pixels with 3 channels of 1 byte is 7500000000, beyond a
    // 32-bit int.
    long long FileBytes() const
    {
        return static_cast<long long>(m_info.rect.GetWidth()) * m_info.rect.GetHeight() * m_info.channels *
               static_cast<int>(m_info.depth);
    }
    pxs::EPxsError Transfer(const TmplRect<int>* r, char* buffer, int stride, bool write);

    RawTileDriver* m_driver;
    std::string m_name;
    pxs::SImageInfo m_info;
};

class RawTileDriver : public CDriver {
public:
    CDriverObj* CreateDriverObj(CPixImage* image, int) override { return new RawTileDriverObj(this, image); }
    void DestroyDriverObj(CDriverObj* obj) override { delete obj; }
    const char* GetType() const override { return "rawtile"; }
    bool CanOpen(const char* file) override
    {
        const std::string name = file ? file : "";
        // The name must have something before the suffix: "a.raw" is accepted, ".raw" alone is
        // not, and a null name has become an empty one and fails too. The match is case-sensitive.
        return name.size() > 4 && name.compare(name.size() - 4, 4, ".raw") == 0;
    }
    bool IsGeoDriver() const override { return false; }
    pxs::EPxsError GetImageInfo(const char* file, pxs::SImageInfo* info, int* tw, int* th) override
    {
        pxs::SImageInfo read;
        if (!file || !ReadEnviHeader(file, read))
            return pxs::ePxsCannotRead;
        if (info)
            *info = read;
        if (tw)
            *tw = reportedTileWidth;
        if (th)
            *th = reportedTileHeight;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidCount(const char*, int* count) override
    {
        *count = 0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidLevelInfo(const char*, int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsLevelOutOfRange;
    }
    pxs::EPxsError CopyFiles(const char*, const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetFileList(const char*, std::vector<std::string>*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError DestroyFiles(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }

    int reportedTileWidth = 256;
    int reportedTileHeight = 256;
    // Counts writes that get past the requested failure, including those Transfer then refuses.
    std::atomic<int> writes{0};
    std::atomic<int> writesPastImage{0};
    // A write of the tile whose rectangle starts here fails with 7.
    std::atomic<int> failWriteX0{-1};
    std::atomic<int> failWriteY0{-1};
};

inline CDriver* RawTileDriverObj::GetDriver() { return m_driver; }

inline pxs::EPxsError RawTileDriverObj::WriteTile(const TmplRect<int>* r, const void* buffer, int stride)
{
    // Both coordinates must match for the failure to occur, and the refused write leaves the
    // writes counter alone. A null rectangle passes on to Transfer, which rejects it.
    if (r && r->x0 == m_driver->failWriteX0 && r->y0 == m_driver->failWriteY0)
        return pxs::ePxsCannotWrite;
    ++m_driver->writes;
    return Transfer(r, static_cast<char*>(const_cast<void*>(buffer)), stride, true);
}

inline pxs::EPxsError RawTileDriverObj::Transfer(const TmplRect<int>* r, char* buffer, int stride, bool write)
{
    if (!r || !buffer)
        return pxs::ePxsBadParameter;
    const TmplRect<int>& img = m_info.rect;
    // Rectangles are half-open, so x1 may equal the image's x1. A rectangle with no width or
    // height but within the bounds is accepted and moves no bytes.
    if (r->x0 < img.x0 || r->y0 < img.y0 || r->x1 > img.x1 || r->y1 > img.y1 || r->x0 > r->x1 || r->y0 > r->y1) {
        if (write)
            ++m_driver->writesPastImage;
        return write ? pxs::ePxsCannotWrite : pxs::ePxsCannotRead;
    }
    // There is no O_CREAT here: a write to a file that Create has not made fails instead of
    // producing one of the wrong size.
    const int fd = ::open(m_name.c_str(), write ? O_WRONLY : O_RDONLY);
    if (fd < 0)
        return write ? pxs::ePxsCannotWrite : pxs::ePxsCannotRead;
    const long long pixel = m_info.channels * static_cast<int>(m_info.depth);
    const long long rowBytes = (r->x1 - r->x0) * pixel;
    bool ok = true;
    for (int y = r->y0; ok && y < r->y1; ++y) {
        // In an image 100 pixels wide from 0,0 with 3 bytes per pixel, y = 2 and x0 = 10 give (2 *
        // 100 + 10) * 3 = 630. Subtracting the image origin puts the image's first pixel at offset
        // 0 even when its rectangle starts elsewhere.
        const off_t at = static_cast<off_t>(((static_cast<long long>(y) - img.y0) * img.GetWidth() + (r->x0 - img.x0)) * pixel);
        char* row = buffer + static_cast<std::ptrdiff_t>(y - r->y0) * stride;
        const ssize_t n = write ? ::pwrite(fd, row, static_cast<size_t>(rowBytes), at)
                                : ::pread(fd, row, static_cast<size_t>(rowBytes), at);
        // A short transfer counts as failure and ends the loop; rows written before it stay in the
        // file.
        ok = n == rowBytes;
    }
    ::close(fd);
    if (!ok)
        return write ? pxs::ePxsCannotWrite : pxs::ePxsCannotRead;
    return pxs::ePxsOk;
}

}  // namespace pxs_test
