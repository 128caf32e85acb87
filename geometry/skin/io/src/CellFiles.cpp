// A periodic cell's files for the solver side: its ports as a text file
// (.shp) and its scattering sphere as SRF records.

#include "ExchangeFiles.h"
#include "SrfMeshWriter.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <FacetFile/SrfCanonicalRecords.h>
#include <FacetFile/SrfFile.h>
#include <FacetFile/SrfNameRecords.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Writes a cell's data from the skin's attribute sections, where ports, origin and sphere radius
// are kept as text. saveSHPFile() turns them into lines of a text file through
// ExchangeFiles::OutputFile and reports failures with this message. saveScatFile() writes two SRF
// records through SrfMesh::PartFile and answers false without sending a message itself.
const char* const kShpError = "Error: Unable to correctly write the .shp file!";

// Null stands for a missing section as well as a missing key. The pointer leads into the skin's
// own map, so it holds only as long as that entry does.
const std::string* cellAttribute(const QRNSkin& skin, const char* section, const char* key)
{
  const std::map<std::string, std::string>* entries = skin.getAttributeSection(section);
  if (!entries)
    return nullptr;
  const auto found = entries->find(key);
  return found == entries->end() ? nullptr : &found->second;
}

// Three reals after any separator character each, "(1.5, 2, -3)" or
// "[1.5;2;-3"; what does not read stays 0.
void readCellPoint(const std::string& text, double point[3])
{
  char separators[3];
  point[0] = point[1] = point[2] = 0.0;
  // Each %c takes one character of whatever kind, so the text has to open with a separator before
  // the first number. "(1.5, 2, -3)" gives 1.5, 2 and -3; "(1.5, 2" stops early and leaves the
  // third at 0.
  std::sscanf(text.c_str(), " %c %lf %c %lf %c %lf", &separators[0], &point[0], &separators[1], &point[1],
              &separators[2], &point[2]);
}

}  // namespace

bool QRNSkinReader::saveSHPFile(const char* path)
{
  if (!skin)
    return ExchangeFiles::failWith(kShpError);
  ExchangeFiles::OutputFile out(path, "wt");
  if (!out)
    return ExchangeFiles::failWith(kShpError);
  std::FILE* file = out.get();
  const std::map<std::string, std::string>* ports = skin->getAttributeSection("CELL_PORTS");
  // The count and the lines below come from the same map, so they agree; with no section the count
  // is 0 and no port line follows.
  std::fprintf(file, "0 %d\n", ports ? static_cast<int>(ports->size()) : 0);
  if (ports) {
    // The map hands the ports out sorted by name.
    for (const auto& [name, value] : *ports) {
      double p[3];
      readCellPoint(value, p);
      std::fprintf(file, "%s 0.005 0.005 0.005 %f %f %f 0.0\n", name.c_str(), p[0], p[1], p[2]);
    }
  }
  if (const std::string* origin = cellAttribute(*skin, "CELL", "ORIGIN")) {
    double p[3];
    readCellPoint(*origin, p);
    std::fprintf(file, "%f %f %f 0.05\n", p[0], p[1], p[2]);
  } else {
    std::fprintf(file, "0.0 0.0 0.0 0.05\n");
  }
  if (!out.commit())
    return ExchangeFiles::failWith(kShpError);
  return true;
}

bool QRNSkinReader::saveScatFile(const char* path)
{
  if (!skin || !path || !*path)
    return false;
  SrfMesh::PartFile out(path);
  SRF_File* file = out.get();
  if (!file)
    return false;
  float radius = 1.0f;
  if (const std::string* text = cellAttribute(*skin, "CELL", "SPHERE_RADIUS")) {
    // Read into a variable of its own, so that a text without a number leaves the radius at 1.
    float read = 0;
    if (std::sscanf(text->c_str(), "%f", &read) == 1)
      radius = read;
  }
  const std::string material = SrfMesh::materialPrefix() + "Conductor";
  const float sphere[5] = {0.0f, 0.0f, 0.0f, radius, 2.0f};
  bool ok = true;
  SRF_SetGroup(file, 1);
  SRF_SetScatter(file, sphere);
  // Each record is set up first and then written; the material record is tried only once the
  // scatter record went out.
  ok = SRF_WriteRecord(file) != 0;
  if (ok) {
    SRF_SetGroup(file, 1);
    SRF_SetGroupMaterialName(file, material.c_str());
    ok = SRF_WriteRecord(file) != 0;
  }
  // finish() is called after a failed write too and is told the outcome through ok.
  return out.finish(ok, std::string());
}
