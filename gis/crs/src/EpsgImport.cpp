/*
 * Creates, copies and fills OGR definitions so that x is longitude or easting, whatever order the
 * authority prescribes. Definitions returned as raw pointers belong to the caller, who gives them
 * back through releaseSpatialReference. The two code tables are built on first use and shared by
 * the whole process.
 */
#include "EpsgImport.h"

#include <GeoFrame/DataFolder.h>

namespace QRN {
namespace GeoFrame {

OGRSpatialReference* newSpatialReference()
{
  auto* definition = new OGRSpatialReference();
  definition->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return definition;
}

OGRSpatialReference* cloneSpatialReference(const OGRSpatialReference* source)
{
  if (!source)
    return nullptr;
  OGRSpatialReference* clone = source->Clone();
  // A clone takes over its source's axis mapping, and a source made elsewhere may use the
  // authority's order, which would swap x and y.
  clone->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return clone;
}

OGRSpatialReference* cloneGeogCS(const OGRSpatialReference* source)
{
  if (!source)
    return nullptr;
  OGRSpatialReference* clone = source->CloneGeogCS();
  // CloneGeogCS gives null when the source has no geographic system, so a non-null source can
  // still lead to null.
  if (clone)
    clone->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return clone;
}

void releaseSpatialReference(OGRSpatialReference* definition)
{
  // Release drops one reference and deletes the object only when none is left.
  if (definition)
    definition->Release();
}

OGRSpatialReference* cloneForTransformation(const OGRSpatialReference* source)
{
  OGRSpatialReference* clone = cloneSpatialReference(source);
  double shift[7];
  // GetTOWGS84 fails when no shift is present; such a clone keeps its code, as there is nothing
  // for PROJ to ignore.
  if (clone && clone->GetTOWGS84(shift, 7) == OGRERR_NONE) {
    if (OGR_SRSNode* geogcs = clone->GetAttrNode("GEOGCS")) {
      // Only the code directly under GEOGCS goes; those of its datum and spheroid are nested
      // deeper and remain.
      const int authority = geogcs->FindChild("AUTHORITY");
      if (authority >= 0)
        geogcs->DestroyChild(authority);
    }
  }
  return clone;
}

OGRErr importEPSGDefinition(int epsg, OGRSpatialReference& target)
{
  OGRErr result = OGRERR_NONE;
  switch (epsg) {
  case 4326:
    result = target.SetWellKnownGeogCS("WGS84");
    break;
  case 4267:
    result = target.SetWellKnownGeogCS("NAD27");
    break;
  case 4322:
    result = target.SetWellKnownGeogCS("WGS72");
    break;
  case 4269: {
    result = target.SetWellKnownGeogCS("NAD83");
    // Each parameter is its 1997 value plus a yearly rate: for 2000 the first is 0.9956 + 3 *
    // 0.0007 = 0.9977, set as -0.9977. Earlier years get no shift here.
    const double t = getEffectiveTime();
    if (result == OGRERR_NONE && t >= 1997.0) {
      static const double base[7] = {0.9956, -1.9013, -0.5215, 0.025915, 0.009426, 0.011599, 0.00062};
      static const double rate[7] = {0.0007, -0.0007, 0.0005, 0.000067, -0.000757, -0.000051, -0.00018};
      double p[7];
      for (int i = 0; i < 7; ++i)
        p[i] = (t - 1997.0) * rate[i] + base[i];
      // Translations and scale change sign, rotations keep theirs.
      result = target.SetTOWGS84(-p[0], -p[1], -p[2], p[3], p[4], p[5], -p[6]);
    }
    break;
  }
  case 4922:
    // Codes 4922 and 4923 share the base definition 4740 and differ only in their shift, which is
    // set after the import because importing replaces the whole definition.
    result = target.importFromEPSG(4740);
    if (result == OGRERR_NONE)
      result = target.SetTOWGS84(-0.36, 0.08, 0.18, 0, 0, 0, 0);
    break;
  case 4923:
    result = target.importFromEPSG(4740);
    if (result == OGRERR_NONE)
      result = target.SetTOWGS84(-0.013, 0.106, 0.022, -2.3, 3.54, 4.21, -0.008);
    break;
  default:
    result = target.importFromEPSG(epsg);
    break;
  }
  // Needed for every case: EPSG defines 4326, for one, with latitude first.
  target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return result;
}

std::map<int, std::wstring>& epsgToAixmTable()
{
  static std::map<int, std::wstring> table;
  return table;
}

std::map<std::wstring, int>& aixmToEpsgTable()
{
  // Look codes up with find; operator[] would insert a missing code into the shared table.
  static std::map<std::wstring, int> table;
  return table;
}

}  // namespace GeoFrame
}  // namespace QRN
