// SGM files: the wire side of a solver model (tolerance, segments, group and
// volume materials, macro groups) as SRF records, written through a part
// file and read back onto the skin's groups.

#include <SkinForge/QRNSkinReader.h>

#include <FacetFile/FacetFile.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNVolumeTable.h>

#include "SrfMeshWriter.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The test is exact: a group or edge of another type, lower case included, has its wires passed
// over.
bool wireGroupType(char type)
{
  return type == 'M' || type == 'F';
}

}  // namespace

// Writes the tolerance first, then the wires, then the materials. Every step hangs on ok, so after
// the first failure no further record is attempted. With nothing to write it returns false before
// the part file is made.
bool QRNSkinReader::writeSgmFile(const char* path, const char* name, bool withVolumes, bool harnessWires)
{
  noteCall({"saveMeshSGM", path ? path : "", name ? name : "", withVolumes ? "1" : "0", harnessWires ? "1" : "0"});
  if (!skin || !path || !*path || skin->SGMMeshIsEmpty(harnessWires))
    return false;
  const std::vector<QRNMeshBulk*> bulks = SrfMesh::exportedBulks(*skin, withVolumes);
  // Without exported bulks the segment records get a null volume table.
  const QRNVolumeTable* volumes = bulks.empty() ? nullptr : &skin->getVolumeTable();
  SrfMesh::PartFile out(path);
  SRF_File* file = out.get();
  if (!file)
    return false;
  SrfMesh::Writer writer(*skin, file, 'M');
  int wireNumber = 0;
  bool ok = SRF_SetTolerance(file, static_cast<float>(skin->getMeshTolerance())) && SRF_WriteRecord(file);
  auto writeWires = [&](QRNMesh1D* mesh, const QRNGroup& group) {
    for (QRNMeshWire* w = mesh ? mesh->firstWire : nullptr; ok && w; w = w->next) {
      ok = writer.writeSegmentRecord(*w, group, volumes, SrfMesh::Placement{});
      // Wires are numbered from 1 in file order, across groups and edges alike, and a wire gets
      // its number once its record is written. Each save therefore replaces the numbers left by an
      // earlier load or save.
      if (ok)
        w->number = ++wireNumber;
    }
  };
  // Wires owned directly by groups belong to the ordinary save; a harness save takes edge wires
  // alone.
  if (!harnessWires)
    skin->getGroupList().forEach([&](QRNGroup* g) {
      if (ok && g && wireGroupType(g->elementType))
        writeWires(g->getWireMesh(), *g);
    });
  // A mesh shared by several edges is written once.
  std::set<QRNMesh1D*> written;
  skin->getEdgeList().forEach([&](QRNEdge* e) {
    if (!ok || !e || !e->mesh || written.count(e->mesh))
      return;
    // Keeps edges whose harness attribute matches the request. The test precedes the insert below,
    // so a mesh shared by a harness edge and a plain one is still written through the edge that
    // matches.
    if (e->attributeSet().hasAttribute(QRNHarness::HARNESS_NAME) != harnessWires)
      return;
    if (!wireGroupType(skin->getGroupType(e->group)))
      return;
    written.insert(e->mesh);
    if (const QRNGroup* group = skin->getGroup(e->group))
      writeWires(e->mesh, *group);
  });
  ok = ok && writer.writeMaterials(bulks, false);
  return out.finish(ok, writer.failure());
}

bool QRNSkinReader::readSgmFile(const char* path, std::map<int, QRNMeshWire*>& wires, bool mapPorts)
{
  noteCall({"loadMeshSGM", path ? path : "", mapPorts ? "1" : "0"});
  // The framing is checked before any record is applied, so a file that fails here leaves the skin
  // as it was.
  if (!skin || !path || !*path || !SrfMesh::framesWhole(path))
    return false;
  SRF_File* file = SRF_OpenReadFile(path);
  if (!file)
    return false;
  // Taken before the loop, since the records fill the skin. The file's tolerance is adopted for a
  // skin that started empty; otherwise the existing one stands.
  const bool wasEmpty = skin->isEmpty();
  int ignored = 0;
  long long records = 0;
  // Without the cell grid: the SGM reader never sizes one.
  SrfMesh::WireReader reader{wires, mapPorts, false};
  SrfMesh::RecordGroups groups(*skin, 'M');
  while (SRF_GetRecord(file)) {
    ++records;
    const int type = SRF_GetRecordType(file);
    bool used = true;
    if (type == 'L' || type == 'l') {
      used = reader.read(file, *skin, groups.of(file));
    } else if (type == 'M' || type == 'm') {
      // Both cases of the letter go to one reader, and the flag tells it which was met.
      used = SrfMesh::readMaterial(file, *skin, 'M', type == 'm');
    } else if (type == 'U') {
      used = SrfMesh::readMacroGroup(file, *skin);
    } else if (type == 'G') {
      float value = 0;
      // The writer puts the mesh tolerance here, as the SRF files do.
      if (wasEmpty && SRF_GetTolerance(file, &value))
        skin->setMeshTolerance(value);
    } else if (type != '*') {
      // An unknown record is counted and skipped, not treated as an error. A '*' record is passed
      // over without being counted.
      used = false;
    }
    if (!used)
      ++ignored;
  }
  // Needs the file still open, so the close comes after it.
  const bool cut = SrfMesh::reportCut(file, records, path);
  SRF_CloseFile(file);
  if (cut)
    return false;
  SrfMesh::reportIgnored(ignored, path);
  // Ports are mapped once all records are in, over the wires the reader met. A MappingError
  // becomes a false return, so it does not reach the caller.
  if (mapPorts && !reader.met.empty()) {
    try {
      mapPortsAndLoad(nullptr, 0, reader.met.data(), static_cast<int>(reader.met.size()));
    } catch (const MappingError&) {
      return false;
    }
  }
  return true;
}
