#pragma once
// A survey's map projection as the core library knows it: an EPSG code and a
// display name. Conversions are not done here; the map workspace, the
// coordinate converter and the vector library work from the EPSG code.
//
// The class also holds the process-wide EPSG tables ("gcs.csv", "pcs.csv"),
// loaded once by init() from the GUI thread before anything reads them and
// never emptied.

#include <CoreRT/GeographicalCRS.h>
#include <CoreRT/ProjectedCRS.h>
#include <CoreRT/CoreExport.h>

#include <cstdint>
#include <string>
#include <vector>

namespace CoreRT {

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

    // Loads the two tables from folder + "gcs.csv" and folder + "pcs.csv"
    // (the folder ends with its separator). Returns true at once when both
    // lists already hold rows; a missing file leaves its list empty. Never
    // fails.
    static bool init(const std::wstring& folder);
    // The name of the first geographic, else the first projected row with
    // that code; "Unknown" when none; "EPSG codes not loaded" when both
    // lists are empty.
    static std::string authorityName(int code);
    static std::vector<GeographicalCRS> geographicalCRSList();
    static std::vector<ProjectedCRS> projectedCRSList();

private:
    uint32_t _code;
    std::string _name;

    static std::vector<GeographicalCRS> _geographicalCRSList;
    static std::vector<ProjectedCRS> _projectedCRSList;
};

}  // namespace CoreRT
