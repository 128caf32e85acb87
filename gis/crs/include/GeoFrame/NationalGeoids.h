#pragma once
// National geoid models over grids in memory: Austrian geoid 2008 and usable
// heights, Baltic, German combined quasigeoid, AUSGeoid and OSGM02. Each model
// family has a process-wide reference system, prepared once by
// initVerticalDatum for the families vertical.dat lists, and one grid per data
// file, read by the first construction that succeeds and then shared. The first
// construction of a model must not run at the same time as another of the same
// model (initialisation and the factory are single-threaded in practice; the
// grid loads are still guarded).

#include <GeoFrame/DatasetGrid.h>
#include <GeoFrame/GeoidInterpolator.h>

namespace QRN {
namespace GeoFrame {

// Grid classes: only the coordinate reader differs.
class GEOFRAME_EXPORT AGM08DataGrid : public FreeDataset
{
public:
  AGM08DataGrid() : FreeDataset(DecimalDegrees) {}
};
class GEOFRAME_EXPORT GHADataGrid : public FreeDataset
{
public:
  GHADataGrid() : FreeDataset(DecimalDegrees) {}
};
class GEOFRAME_EXPORT BALTICDataGrid : public FreeDataset
{
public:
  BALTICDataGrid() : FreeDataset(DecimalDegrees) {}
};
class GEOFRAME_EXPORT AUSDataGrid93 : public FreeDataset
{
public:
  AUSDataGrid93() : FreeDataset(DegreesMinutesSeconds) {}
};
class GEOFRAME_EXPORT AUSDataGrid98 : public TableData
{
public:
  AUSDataGrid98() : TableData(DegreesMinutesSeconds) {}
};
class GEOFRAME_EXPORT GCG05DataGrid : public TableData
{
public:
  GCG05DataGrid() : TableData(DecimalDegrees) {}
};
class GEOFRAME_EXPORT GCG11DataGrid : public TableData
{
public:
  GCG11DataGrid() : TableData(DecimalDegrees) {}
};
class GEOFRAME_EXPORT GBDataGrid : public TableData
{
public:
  GBDataGrid() : TableData(DecimalDegrees) {}
};
class GEOFRAME_EXPORT RoIDataGrid : public TableData
{
public:
  RoIDataGrid() : TableData(DecimalDegrees) {}
};
class GEOFRAME_EXPORT NIDataGrid : public TableData
{
public:
  NIDataGrid() : TableData(DecimalDegrees) {}
};

class GEOFRAME_EXPORT AGM08Geoid : public GeoidInterpolator
{
public:
  explicit AGM08Geoid(VerticalDatumEnumerator value);
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

private:
  void initAGM08data();
};

// A correction grid on top of the vertical datum of its reference system.
class GEOFRAME_EXPORT GHAGeoid : public GeoidInterpolator
{
public:
  explicit GHAGeoid(VerticalDatumEnumerator value);
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  double getOndulation(const SpatialReferenceSystem* srs, double x, double y) override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

private:
  void initGHAdata();
};

class GEOFRAME_EXPORT BALTICGeoid : public GeoidInterpolator
{
public:
  explicit BALTICGeoid(VerticalDatumEnumerator value);
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

private:
  void initBALTICdata();
};

class GEOFRAME_EXPORT GCGGeoid : public GeoidInterpolator
{
public:
  explicit GCGGeoid(VerticalDatumEnumerator value);
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

private:
  void initGCG05Geoid();
  void initGCG11Geoid();
};

class GEOFRAME_EXPORT AUSGeoid : public GeoidInterpolator
{
public:
  explicit AUSGeoid(VerticalDatumEnumerator value);
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

private:
  void initAUSGeoid93();
  void initAUSGeoid98();
};

class GEOFRAME_EXPORT OSGM02Geoid : public GeoidInterpolator
{
public:
  explicit OSGM02Geoid(VerticalDatumEnumerator value);
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

private:
  void initOSTN02_OSGM02Geoid();
  void initOSi_OSNI_OSGM02Geoid();
};

}  // namespace GeoFrame
}  // namespace QRN
