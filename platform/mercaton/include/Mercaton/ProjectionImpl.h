#pragma once
// mrc::CProjectionImpl: a projection that has a GeoTIFF definition record
// (see CProjection for units, failures and threads). Init comes first:
// it checks the projection data folder; PROJ's own search paths are set by
// the coordinate-system library that owns them, not here.

#include <Mercaton/ProjDefn.h>
#include <Mercaton/Projection.h>

namespace mrc {

class MERCATON_EXPORT CProjectionImpl : public CProjection {
public:
    // True when the folder exists and can be read.
    static bool Init(const char* folder);
    static void Shutdown();

    // An EPSG system; datumShift: null, or seven Bursa-Wolf values.
    CProjectionImpl(int epsgCode, const double* datumShift);
    explicit CProjectionImpl(const SProjDefn& defn);
    ~CProjectionImpl() override;

    CProjection* CreateCopy() const override;
    bool SetBursaWolf(const double* params) override;

    // The EPSG code of the system, found by identification against PROJ's
    // database when the definition carries none; 0 when nothing matches.
    int GetEpsgCrsCode() const;
    // The definition record (filled on first use).
    const SProjDefn& GetProjDefn() const;

protected:
    friend class CProjection;
    explicit CProjectionImpl(std::unique_ptr<SrsCore> core);
    CProjectionImpl(const CProjectionImpl& other);
};

}  // namespace mrc
