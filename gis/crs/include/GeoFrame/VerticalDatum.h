#pragma once
// Vertical datums: what the third coordinate measures (ellipsoidal height,
// height above mean sea level, or above a particular geoid). The one essential
// operation is the undulation N at a position (geoid height above the
// ellipsoid, metres).
//
// Every kind is named by a VerticalDatumEnumerator value. The process-wide
// table read from vertical.dat at initialisation gives each value its code
// (ELL, MSL, ...), EPSG code and WKT:
//   $<enumerator> <code> <epsg> <name> <wktName>\t<wkt>
//   *$... the same, and names the default mean sea level.
// Without the file (and not strict) the table is {0 UNKNOWNVERTICALDATUM,
// 1 ELL, 2 MSL}.
//
// Objects are always held by shared pointers. The table and the mean-sea-level
// state are written during initialisation and by setMSL only; each datum has
// its own lock for its grid lookups.
//
// Failures throw QRN::EXCEPTION::GeoFrameException: code 5 for an unknown code
// or record, code 4 when a datum has no undulation at a position. The factory
// FromVerticalDatumEnumerator never throws: an empty pointer means "cannot be
// made" (no class for the value, or its data files are missing).

#include <Basics/CriticalSection.h>
#include <GeoFrame/GeoFrameExport.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class OGRSpatialReference;

namespace QRN {
namespace GeoFrame {

class SpatialReferenceSystem;

enum VerticalDatumEnumerator : int
{
  VD_UNKNOWN = 0,
  VD_ELLIPSOIDAL = 1,
  VD_MSL = 2,
  VD_EGM84_30 = 3,  // GeoTrans grids
  VD_EGM96_15 = 4,
  VD_GEOGRAPHICLIB_EGM84_30 = 5,  // GeographicLib models 5..11
  VD_GEOGRAPHICLIB_EGM84_15 = 6,
  VD_GEOGRAPHICLIB_EGM96_15 = 7,
  VD_GEOGRAPHICLIB_EGM96_5 = 8,
  VD_GEOGRAPHICLIB_EGM2008_5 = 9,
  VD_GEOGRAPHICLIB_EGM2008_2_5 = 10,
  VD_GEOGRAPHICLIB_EGM2008_1 = 11,
  VD_NGS_FIRST = 12,  // NGS models 12, 14..22
  VD_NGS_VERTCON = 13,
  VD_NGS_LAST = 22,
  VD_OSGM02_GB = 23,
  VD_OSGM02_ROI = 24,
  VD_OSGM02_NI = 25,
  VD_AUSGEOID93 = 26,
  VD_AUSGEOID98 = 27,
  VD_AUSGEOID09 = 28,  // refused by its class
  VD_AGM08 = 29,
  VD_GHA = 30,
  VD_GCG05 = 31,
  VD_GCG11 = 32,
  VD_NONE_33 = 33,  // no class
  VD_BALTIC = 34,
  VD_IGM = 35
};

// The codes of the table in file order, each once, without
// "UNKNOWNVERTICALDATUM" and "MSL".
GEOFRAME_EXPORT std::vector<std::wstring> getVerticalDatumListW();
GEOFRAME_EXPORT std::vector<std::string> getVerticalDatumList();

// Fills the vertical datum table and chooses the mean sea level (a step of
// library initialisation). Returns 0, or 6 when strict and vertical.dat is
// missing or empty.
GEOFRAME_EXPORT int initVerticalDatum(const std::wstring& tablesFolder, const std::wstring& dataFolder, bool strict);

class GEOFRAME_EXPORT VerticalDatum : public std::enable_shared_from_this<VerticalDatum>
{
public:
  virtual ~VerticalDatum();
  VerticalDatum(const VerticalDatum&) = delete;
  VerticalDatum& operator=(const VerticalDatum&) = delete;

  virtual bool isUnknown() const;
  virtual bool isEllipsoidal() const;
  virtual bool isMeanSeaLevel() const;
  virtual bool equals(std::shared_ptr<VerticalDatum> other) const = 0;
  // Undulation (metres) at (x, y) given in `srs`'s coordinates. Throws code 4
  // where the model has none.
  virtual double getOndulation(const SpatialReferenceSystem* srs, double x, double y) = 0;
  virtual std::string getDescription() const = 0;
  virtual std::wstring getDescriptionW() const = 0;
  virtual std::string getDateTime() const = 0;
  // This model's own undulation, without any other model standing in for it.
  virtual double getOndulationNoDefault(const SpatialReferenceSystem* srs, double x, double y);

  VerticalDatumEnumerator getEnum() const { return enumerator; }
  double getFactorToMeters() const { return factorToMeters; }
  // A new clone of the definition in which the model is given (caller owns it;
  // release with OGRSpatialReference::Release); null when there is none.
  OGRSpatialReference* getReferenceDatum() const;

  // From the first table record of this enumerator.
  std::wstring codeW() const;  // else "UNKNOWNVERTICALDATUM"
  std::string code() const;
  std::wstring getWKTW() const;  // else empty
  std::string getWKT() const;
  int getEPSG() const;  // may be -1; no record throws code 5

  // This datum's undulation minus `other`'s at the same point; 0 when equal.
  double getVerticalDeltaOnDatum(const SpatialReferenceSystem* srs, double x, double y,
                                 std::shared_ptr<VerticalDatum> other);

  static std::shared_ptr<VerticalDatum> FromVerticalDatumEnumerator(VerticalDatumEnumerator value);
  static std::shared_ptr<VerticalDatum> FromAIXM(const std::string& code);
  static std::shared_ptr<VerticalDatum> FromAIXM(const std::wstring& code);
  static std::shared_ptr<VerticalDatum> FromEPSG(int epsg);
  // The vertical part of a WKT (VERT_CS authority or name, a geocentric or
  // ellipsoidal-height system); anything else is mean sea level.
  static std::shared_ptr<VerticalDatum> FromWKT(const std::string& wkt);
  static std::shared_ptr<VerticalDatum> FromWKT(const std::wstring& wkt);

  // Makes `value` the mean sea level if a datum of it can be made.
  static bool setMSL(VerticalDatumEnumerator value);
  static bool setMSLFromAIXM(const std::string& code);
  static bool setMSLFromAIXM(const std::wstring& code);

  static int initVerticalDatum(const std::wstring& tablesFolder, const std::wstring& dataFolder, bool strict);

  // Where an undulation of getDefaultOndulation came from.
  enum OndulationSource
  {
    FromDatumItself = 0,
    FromInitialMSL = 1,
    FromEGM96 = 2
  };

  // The undulation with fallbacks: the datum's own, else the initial mean sea
  // level's, else EGM96's; none throws code 4. `source`, when given, tells
  // which model answered, so a caller can refuse another model's height.
  static double getDefaultOndulation(VerticalDatum* datum, const SpatialReferenceSystem* srs, double x, double y,
                                     OndulationSource* source = nullptr);

  static VerticalDatumEnumerator g_MSLCode;
  // Emptied by shutdownGeoFrame (<GeoFrame/InitGeoFrame.h>).
  static std::shared_ptr<VerticalDatum>& g_InitialMSLDatum;

protected:
  VerticalDatum();
  VerticalDatum(std::shared_ptr<SpatialReferenceSystem> reference, VerticalDatumEnumerator value);

  // The definition the model is given in, owned by this datum (may be null).
  // Handing this one object to the transformations keeps their cache warm.
  OGRSpatialReference* referenceDefinition() const { return referenceDatum; }

  // Taken by the geoid classes around their grid lookups.
  mutable Threads::CriticalSection lock;

private:
  static void setDefaultMSL();
  static std::shared_ptr<VerticalDatum> fromWKTText(const std::wstring& wkt);

  VerticalDatumEnumerator enumerator;
  OGRSpatialReference* referenceDatum;
  double factorToMeters;
};

// Unknown (0), ellipsoidal (1) and mean-sea-level (2) heights. Mean sea level
// takes its model from g_MSLCode when it is made.
class GEOFRAME_EXPORT GenericVerticalDatum : public VerticalDatum
{
public:
  // Kind 2 without a model throws code 5.
  explicit GenericVerticalDatum(VerticalDatumEnumerator kind);
  ~GenericVerticalDatum() override;

  bool isUnknown() const override;
  bool isEllipsoidal() const override;
  bool isMeanSeaLevel() const override;
  bool equals(std::shared_ptr<VerticalDatum> other) const override;
  // Kind 2: the model's undulation. Kind 1: 0, or minus the height change of
  // (x, y) moved into WGS84. Kind 0: code 4.
  double getOndulation(const SpatialReferenceSystem* srs, double x, double y) override;
  std::string getDescription() const override;
  std::wstring getDescriptionW() const override;
  std::string getDateTime() const override;

  std::shared_ptr<VerticalDatum> getMSL() const { return msl; }

  // getOndulation at n points, the same values and failures; kind 1 moves
  // the points in one transformation.
  void getOndulations(const SpatialReferenceSystem* srs, const double* xs, const double* ys, double* out,
                      std::size_t n);
  // True when every undulation getOndulation gives at a point of `source` (a
  // two-dimensional projected definition) that can be moved into WGS 84 is
  // -0: a mean sea level whose model is the ellipsoid, and `source` on the
  // model's own geographic system, so that the move is the inverse
  // projection alone and keeps the height.
  bool undulationIsMinusZeroFrom(const OGRSpatialReference& source) const;

private:
  int kind;
  std::shared_ptr<VerticalDatum> msl;
};

}  // namespace GeoFrame
}  // namespace QRN
