#pragma once
// A survey's map projection as the core library knows it: an EPSG code and a
// display name. Conversions are not done here; the map workspace, the
// coordinate converter and the vector library work from the EPSG code.
//
// The class also holds the process-wide EPSG tables ("gcs.csv", "pcs.csv")
// of the folders init() named. They stay in memory while someone holds them
// (an open project does); a read with no holder reads the files for itself.

#include <CoreRT/GeographicalCRS.h>
#include <CoreRT/ProjectedCRS.h>
#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CoreRT {

// The two tables as read, shared by whoever holds them.
struct EpsgTables {
    std::vector<GeographicalCRS> geographical;
    std::vector<ProjectedCRS> projected;
};

class CORE_EXPORT Projection {
public:
    Projection(uint32_t code, const std::string& name);
    Projection(const Projection&) = default;
    Projection& operator=(const Projection&) = default;
    virtual ~Projection();

    virtual std::string name() const { return _name; }
    virtual uint32_t EPSGCode() const { return _code; }
    // A new copy owned by the caller.
    virtual Projection* clone() const = 0;

    // Names folder + "gcs.csv" and folder + "pcs.csv" (the folder ends with
    // its separator) as the tables' files, unless the folders named before
    // already give both lists rows; the rows of each named folder follow
    // those of the folders named before it. A missing file gives no rows.
    // Never fails.
    static bool init(const std::wstring& folder);
    // init(folder), and the tables, kept in memory until the last holder
    // lets them go.
    static std::shared_ptr<const EpsgTables> holdTables(const std::wstring& folder);
    // The name of the first geographic, else the first projected row with
    // that code; "Unknown" when none; "EPSG codes not loaded" when both
    // lists are empty (or no folder was named).
    static std::string authorityName(int code);
    static std::vector<GeographicalCRS> geographicalCRSList();
    static std::vector<ProjectedCRS> projectedCRSList();

private:
    uint32_t _code;
    std::string _name;
};

}  // namespace CoreRT
