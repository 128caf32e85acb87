// The skin model readers of versions 1.0 to 1.5: one tolerance line (1.5 adds
// the mesh tolerance), no attribute lines, topology records that record
// their own incidences and mesh records with inline points. The geometry
// section and the topology record readers are the version 1.9 ones; every
// number is checked against its table, every loop stops at the end of the
// file, and the mesh clean-up links what the records placed.

#include <SkinForge/QRNSkinReader.h>

#include "ReadReport.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSurface.h>

#include "ExchangeFiles.h"
#include "OldModelMeshSection.h"
#include "OldModelVersion.h"
#include "SkinModelVersions.h"
#include "SkinReaderDetail.h"
#include "SkinScan.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace SkinReaderDetail;

namespace {

// A 1.0 patch record written as 1.1 does: a boundary reference of 0 after
// each loop word links nothing.
std::string withLoopReferences(const std::string& line)
{
  // Scans left to right, copying the text up to and including each loop word and then adding the
  // reference, so "extL: 3 intL: 4" becomes "extL: (B0) 3 intL: (B0) 4".
  std::string out;
  std::size_t at = 0;
  while (true) {
    // npos is the largest value of its type, so a word that isn't found never wins the comparison
    // below, and found ends as the nearer of the two words.
    std::size_t found = std::string::npos;
    for (const char* word : {"extL:", "intL:"}) {
      const std::size_t k = line.find(word, at);
      if (k < found)
        found = k;
    }
    if (found == std::string::npos)
      break;
    // The 5 is the length of both words, colon included; a loop word of another length would need
    // its own step here and in the next line.
    out += line.substr(at, found + 5 - at) + " (B0)";
    at = found + 5;
  }
  // The rest after the last loop word, which is the whole line when it has none.
  return out + line.substr(at);
}

}  // namespace

bool QRNSkinReader::loadSkinModelOld(SkinScan& f, long long size, int minor)
{
  LoadState s;
  s.size = size;
  s.version = &SkinModelVersion::of(minor);
  // These are kept outside the LoadState, so a new state doesn't clear them; without the reset,
  // values from an earlier load with the same reader would carry over.
  recordFaults = 0;
  elementTail = nullptr;
  commonTail = nullptr;
  return readModelSections(f, s);
}

bool QRNSkinReader::readOldModelHeader(SkinScan& f, LoadState& s)
{
  const OldVersion old(s.version->minor);
  char word[64] = {}, c1 = 0, c2 = 0, c3 = 0;
  double tolerance = 0;
  // The three %c take the characters right after the word, blanks included: in "tol = 0.01" they
  // are blank, equals sign, blank.
  if (f.scan("%63s%c%c%c%lf\n", word, &c1, &c2, &c3, &tolerance) != 5)
    return false;
  if (!skin->setTolerance(tolerance))
    return endLoad(s, true);
  if (old.meshTolerance) {
    if (f.scan("%63s%c%c%c%lf\n", word, &c1, &c2, &c3, &tolerance) != 5)
      return false;
    if (!skin->setMeshTolerance(tolerance))
      return endLoad(s, true);
  }
  // Nodes, edges, patches, elements, (segments,) vertices; then the common
  // vertex (and canonical object) lines, not used.
  int counts[6] = {};
  // The slots are fixed: without a wire table slot 4 stays 0 and reads no line, so the vertex
  // count still lands in slot 5.
  for (int i = 0; i < 6; ++i) {
    if (i == 4 && !old.wireTable)
      continue;
    char w[64] = {};
    // The bound is checked before the loops below allocate one object per count. A negative count
    // is taken as an empty table instead of failing the load.
    if (f.scan("%d %63s\n", &counts[i], w) != 2 || counts[i] > s.size)
      return false;
    if (counts[i] < 0)
      counts[i] = 0;
  }
  for (int i = old.canonicalObjects ? 2 : 1; i > 0; --i) {
    int unused = 0;
    char w1[64] = {}, w2[64] = {};
    if (f.scan("%d %63s %63s\n", &unused, w1, w2) != 3)
      return false;
  }
  f.skipLine();
  // All objects are created before any record is read, so a record can refer to an entry whose own
  // record comes later. Nodes, edges and patches join the skin's lists at once; elements, wires
  // and vertices go only into the load's tables here.
  for (int i = 0; i < counts[0]; ++i) {
    s.nodes.push_back(new QRNNode(skin));
    skin->getNodeList().pushBack(s.nodes.back());
  }
  for (int i = 0; i < counts[1]; ++i) {
    s.edges.push_back(new QRNEdge(skin));
    skin->getEdgeList().pushBack(s.edges.back());
  }
  for (int i = 0; i < counts[2]; ++i) {
    s.patches.push_back(new QRNPatch(skin));
    skin->getPatchList().pushBack(s.patches.back());
  }
  for (int i = 0; i < counts[3]; ++i)
    s.elements.push_back(new QRNMeshElem(skin));
  for (int i = 0; i < counts[4]; ++i) {
    s.wires.push_back(new QRNMeshWire(skin));
    s.wires.back()->number = i + 1;
  }
  for (int i = 0; i < counts[5]; ++i)
    s.vertices.push_back(new QRNMeshVert(skin));
  // The mesh section adds to the vertex and wire tables; its numbers name
  // the header's entries only.
  s.tableWires = counts[4];
  s.tableVertices = counts[5];
  return true;
}

bool QRNSkinReader::readOldModelGeometry(SkinScan& f, LoadState& s)
{
  readGeometrySection(f, s);
  // The faults that count start with the mesh section.
  s.faults = 0;
  f.skipLine();
  // Primes the record letter that the topology loops test first.
  s.current = f.get();

  return true;
}

bool QRNSkinReader::readOldModelTopology(SkinScan& f, LoadState& s)
{
  const OldVersion old(s.version->minor);
  const int nodeCount = s.nodeCount(), edgeCount = s.edgeCount(), patchCount = s.patchCount();
  QRNNode** nodes = s.nodeTable();
  QRNEdge** edges = s.edgeTable();
  QRNPatch** patches = s.patchTable();
  // A reference, so the letter that ends the last loop stays in the state for the section that
  // follows.
  int& c = s.current;
  // The loops expect nodes, then edges, then patches. A kind with no records is passed over, since
  // its loop ends at the first test.
  while (c == 'N') {
    // The record names its entry by a number counted from 1; entry gives null for one outside the
    // table, and the record's incidences are then not linked.
    QRNNode* n = entry(s.nodes, readNodeTopology(f, nodes, nodeCount, edges, edgeCount, patches, patchCount));
    // listedIncidences belongs to the record just read, so it has to be used before the next
    // record is read.
    if (n && old.nodeRecordsIncidences)
      for (const auto& [letter, k] : listedIncidences) {
        if (letter == 'E' && entry(s.edges, k))
          n->insIncEdge(s.edges[k - 1]);
        else if (letter == 'P' && entry(s.patches, k))
          n->insIncPatch(s.patches[k - 1]);
      }
    c = f.get();
  }
  while (c == 'E') {
    QRNEdge* e = entry(s.edges, readEdgeTopology(f, nodes, nodeCount, edges, edgeCount, patches, patchCount));
    if (e)
      for (const auto& [letter, k] : listedIncidences)
        if (letter == 'P' && entry(s.patches, k))
          e->insIncPatch(s.patches[k - 1]);
    // The segment's length is not handed to the tolerance: it is the file's.
    if (e && !old.numbersFromFile && !e->curve && e->firstNode && e->lastNode) {
      // Only an edge with both end nodes and no curve yet gets this straight segment; its box is
      // computed right away from the node coordinates.
      e->curve = new QRNSegment(skin, e->firstNode->coord, e->lastNode->coord);
      e->curve->computeBoundingBox();
    }
    c = f.get();
  }
  while (c == 'P') {
    if (old.loopReference) {
      readPatchTopology(f, nodes, nodeCount, edges, edgeCount, patches, patchCount, true);
    } else {
      // The whole line is taken from f first, so the patch reader works on the rewritten copy
      // while f already stands at the next record's letter.
      const std::string line = withLoopReferences(f.boundedLine(std::string::npos)) + "\n";
      SkinScan record(line);
      readPatchTopology(record, nodes, nodeCount, edges, edgeCount, patches, patchCount, true);
    }
    c = f.get();
  }
  // Faults counted in topology records are dropped here, so they don't add to those of later
  // sections.
  recordFaults = 0;

  return true;
}

bool QRNSkinReader::readOldModelMesh(SkinScan& f, LoadState& s)
{
  return OldModelMeshSection(*this, f, s).read();
}

bool QRNSkinReader::mapOldModelPortsAndLoads(SkinScan&, LoadState& s)
{
  const OldVersion old(s.version->minor);
  if (old.wireTable)
    mapPortsAndLoad(s.elementTable(), s.elementCount(), s.wireTable(), s.wireCount());
  return true;
}

bool QRNSkinReader::readOldDoubleFaceLists(SkinScan& f, LoadState& s)
{
  const OldVersion old(s.version->minor);
  int& c = s.current;
  const auto fault = [&] {
    if (old.faults)
      ++s.faults;
  };
  // The end of the file is turned into a line break, which is no record letter, so the loop below
  // ends.
  const auto nextInMesh = [&] {
    const int r = f.get();
    return r == EOF ? '\n' : r;
  };
  while (old.doubleFaceLists && c == 'D') {
    char w1[64] = {}, w2[64] = {};
    int n = 0;
    if (f.scan("%63s %63s %d\n", w1, w2, &n) != 3 || n < 0 || n > s.size) {
      fault();
      break;
    }
    std::vector<int> numbers;
    for (int k = 0; k < n; ++k) {
      char letter = 0;
      int e = 0;
      if (f.scan("%c%d\n", &letter, &e) != 2) {
        fault();
        break;
      }
      // The file counts elements from 1 and the lookup from 0, so a 5 in the file is stored as 4.
      // If a line can't be read, the numbers gathered before it are still applied.
      numbers.push_back(e - 1);
    }
    for (QRNMeshElem* e : skin->getMeshElements(numbers))
      if (e)
        e->setDoubleFace(true);
    c = nextInMesh();
  }
  return true;
}

bool QRNSkinReader::finishOldModelLoad(SkinScan&, LoadState& s)
{
  const OldVersion old(s.version->minor);
  // The clean-up runs for every old version, as it sits in the initializer; the condition only
  // decides whether the dropped items count as faults.
  if (const int dropped = SkinReaderDetail::dropUnbuilt(*skin, old.endPasses); old.faults)
    s.faults += dropped;
  // Faults lead to a message, not to a failed load: the step returns true either way.
  if (old.faults && s.faults > 0) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Warning! The File contains %d errors.\nThis may cause some data loss or, worse, a future crash!",
                  s.faults);
    QRNSkin::Message(text, QRNSkin::Error);
  }
  return true;
}

bool QRNSkinReader::loadSkinModelV1(SkinScan& file, long long size, int minor)
{
  // Any minor other than 0 is read as 1.
  return loadSkinModelOld(file, size, minor == 0 ? 0 : 1);
}

bool QRNSkinReader::loadSkinModelV2(SkinScan& file, long long size)
{
  return loadSkinModelOld(file, size, 2);
}

bool QRNSkinReader::loadSkinModelV3(SkinScan& file, long long size)
{
  return loadSkinModelOld(file, size, 3);
}

bool QRNSkinReader::loadSkinModelV4(SkinScan& file, long long size)
{
  return loadSkinModelOld(file, size, 4);
}

bool QRNSkinReader::loadSkinModelV5(SkinScan& file, long long size)
{
  return loadSkinModelOld(file, size, 5);
}
