// Fuzz target of GeoFrame's readers of outside text: the definition tables
// (epsg2aixm.dat, vertical.dat), the coordinate readers, and the ".prj" and
// CSV projection files. Byte 0 picks the reader. A projection file that
// reads is written as WKT and read again to the same system.
#include <Basics/FileUtility.h>
#include <GeoFrame/CoordReader.h>
#include <GeoFrame/DataFolder.h>
#include <GeoFrame/DatasetProjection.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace QRN::GeoFrame;

namespace {

TestSupport::TempFolder& folder()
{
    static TestSupport::TempFolder folder("geoframe-fuzz");
    return folder;
}

std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The same system, or one of the same coordinates: WKT 1 cannot name every
// method of the EPSG tables (the spherical form of Lambert's equal-area
// projection reads back as the ellipsoidal one on a sphere), so a written
// .prj may be another definition of the same system.
bool sameSystem(const SpatialReferenceSystem& a, const SpatialReferenceSystem& b)
{
    if (a.horizontalEquals(b))
        return true;
    for (const auto& p : {std::pair<double, double>{-98.0, 39.0}, {10.0, 45.0}, {151.0, -33.0}}) {
        std::vector<double> pa{p.first, p.second, 0.0}, pb = pa;
        bool oka = false, okb = false;
        try {
            oka = builtinWGS84System->transformPointsTo(a, pa) == 0;
        } catch (const QRN::EXCEPTION::GeoFrameException&) {
        }
        try {
            okb = builtinWGS84System->transformPointsTo(b, pb) == 0;
        } catch (const QRN::EXCEPTION::GeoFrameException&) {
        }
        if (oka != okb)
            return false;
        for (int k = 0; oka && k < 2; ++k)
            if (!(std::fabs(pa[k] - pb[k]) <= 1e-6 * std::max(1.0, std::fabs(pa[k]))))
                return false;
    }
    return true;
}

}  // namespace

// The shipped tables, which every input starts from: an input that loads
// tables of its own would otherwise change what the next inputs read, and
// a finding would not replay alone.
static void loadShippedTables()
{
    const std::wstring tables = wide(GPR_TEST_SOURCE_DIR "/../data");
    setDefaultDataFolders(tables, tables);
    initEPSGCode(tables, false);
    initVerticalDatum(tables, tables, false);
}

// Puts the shipped tables back however the input's own load ended.
struct ShippedTablesAfter
{
    ShippedTablesAfter() = default;
    ShippedTablesAfter(const ShippedTablesAfter&) = delete;
    ShippedTablesAfter& operator=(const ShippedTablesAfter&) = delete;
    ~ShippedTablesAfter() { loadShippedTables(); }
};

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    loadShippedTables();
    setEffectiveTime(1986.0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        switch (data[0] % 5) {
        case 0: {
            const ShippedTablesAfter restore;
            folder().write("epsg2aixm.dat", text);
            initEPSGCode(wide(folder().path()), false);
            getGeodeticDatumListW();
            break;
        }
        case 1: {
            const ShippedTablesAfter restore;
            folder().write("vertical.dat", text);
            initVerticalDatum(wide(folder().path()), wide(folder().path()), false);
            break;
        }
        case 2: {
            std::vector<std::string> fields = split(text, ',');
            DegMinSecReader dms;
            DecDegReader dec;
            // The callers guarantee the fields a reader addresses: three for
            // degrees, minutes and seconds.
            for (int index = 0; index < static_cast<int>(fields.size()); ++index) {
                if (index + 2 < static_cast<int>(fields.size()))
                    dms.stringToCoord(fields, index);
                dec.stringToCoord(fields, index);
                int value = 0;
                CoordReader::tryParseInt(fields[static_cast<std::size_t>(index)], value);
            }
            break;
        }
        case 3: {
            const auto path = folder().write("input.prj", text);
            SpatialReferenceSystem srs;
            if (!DatasetProjection::loadFromPrj(path.wstring(), srs))
                break;
            // The wide form: the narrow one refuses a name outside ISO 8859-1
            // (std::range_error), and the file is read as UTF-8.
            const std::wstring wkt = srs.getHorizontalWKTW();
            if (wkt.empty())
                break;
            const auto written = folder().write("written.prj", QRN::FileUtility::utf8_encode(wkt));
            SpatialReferenceSystem again;
            GPR_FUZZ_CHECK(DatasetProjection::loadFromPrj(written.wstring(), again));
            GPR_FUZZ_CHECK(sameSystem(again, srs));
            break;
        }
        default: {
            if (text.size() < 2)
                break;
            const auto path = folder().write("input.csv", text.substr(2));
            SpatialReferenceSystem srs;
            DatasetProjection::loadFromCsv(path.wstring(), text[0], static_cast<int>(text[1]) - 1, srs);
            break;
        }
        }
    } catch (const QRN::EXCEPTION::GeoFrameException&) {
        // The library's documented failure.
    }
    return 0;
}
