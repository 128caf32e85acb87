// The skin model readers of versions 1.6 to 1.9, the table of the file's
// sections and the 1.8 network port lines. Each version is the version 1.9
// reader under its traits.

#include <SkinForge/QRNSkinReader.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNSegment.h>

#include "SkinModelSections.h"
#include "SkinModelText.h"
#include "SkinModelVersions.h"
#include "SkinReaderDetail.h"
#include "SkinScan.h"

#include <cstdio>
#include <stdexcept>

namespace {

// clang-format off
const SkinModelVersion kTraits[] = {
  // minor solids numbered progress attributes links force bulk suppressed vertList
  //   meshRefs guarded sections L fullL volumes refusedLoads
  // 1.0 to 1.5 take only their geometry section from the shared path.
  {0, false, false, false, false, false, false, false, false, false,
      false, false, false, false, false, false, true},
  {1, false, false, false, false, false, false, false, false, false,
      false, false, false, false, false, false, true},
  {2, false, false, false, false, false, false, false, false, false,
      false, false, false, false, false, false, true},
  {3, false, false, false, false, false, false, false, false, false,
      false, false, false, false, false, false, true},
  {4, false, false, false, false, false, false, false, false, false,
      false, false, false, false, false, false, true},
  {5, false, false, false, false, false, false, false, false, false,
      false, false, false, false, false, false, true},
  {6, false, false, false, false, false, true,  false, false, false,
      false, false, false, false, false, false, true},
  {7, false, false, false, true,  false, false, false, false, false,
      false, false, true,  false, false, false, true},
  {8, false, false, true,  true,  false, false, true,  true,  true,
      true,  false, true,  true,  false, true,  true},
  {9, true,  true,  true,  true,  true,  false, true,  true,  true,
      true,  true,  true,  true,  true,  true,  false},
};
// clang-format on

}  // namespace

// Searches the table by minor number rather than by row index, so the rows may stand in any order.
// The reference points into static storage and stays valid for the whole run.
const SkinModelVersion& SkinModelVersion::of(int minor)
{
  for (const SkinModelVersion& v : kTraits)
    if (v.minor == minor)
      return v;
  // Reached for a minor outside 0 to 9, such as 10; the four loaders below pass constants that
  // have a row.
  throw std::logic_error("no skin model reader for version 1." + std::to_string(minor));
}

// The row order is the order of the file. writeSkinModel walks the rows from the top and skips
// those with a null write entry, so port mapping, double face lists and clean-up put nothing in a
// saved file. The header row has to stay first, because its writer gives out the numbers and fills
// the lists that the later writers use. The table is built on the first call and shared
// afterwards.
const std::vector<QRNSkinReader::ModelSection>& QRNSkinReader::modelSections()
{
  using R = QRNSkinReader;
  using V = SkinModelVersion;
  // clang-format off
  static const std::vector<ModelSection> kSections = {
    // name, key, carried by, write, read 1.6 to 1.9, read 1.0 to 1.5
    {"header",                0,   nullptr,           &R::writeModelHeader,        &R::readModelHeader,
                                                                                   &R::readOldModelHeader},
    {"geometry",              0,   nullptr,           &R::writeModelGeometry,      &R::readModelGeometry,
                                                                                   &R::readOldModelGeometry},
    {"topology",              0,   nullptr,           &R::writeModelTopology,      &R::readModelTopology,
                                                                                   &R::readOldModelTopology},
    {"mesh",                  0,   nullptr,           &R::writeModelMesh,          &R::readModelMesh,
                                                                                   &R::readOldModelMesh},
    {"mesh references",       'M', &V::meshRefs,      &R::writeModelMeshRefs,      &R::readModelMeshRefs,
                                                                                   nullptr},
    {"port and load mapping", 0,   nullptr,           nullptr,                     &R::mapModelPortsAndLoads,
                                                                                   &R::mapOldModelPortsAndLoads},
    {"named sections",        'A', &V::namedSections, &R::writeModelNamedSections, &R::readModelNamedSections,
                                                                                   nullptr},
    {"model records",         'L', &V::modelRecords,  &R::writeModelRecords,       &R::readModelRecords,
                                                                                   nullptr},
    {"volume table",          'V', &V::volumeTable,   &R::writeModelVolumes,       &R::readModelVolumes,
                                                                                   nullptr},
    {"double face lists",     'D', nullptr,           nullptr,                     nullptr,
                                                                                   &R::readOldDoubleFaceLists},
    {"clean-up",              0,   nullptr,           nullptr,                     &R::finishModelLoad,
                                                                                   &R::finishOldModelLoad},
  };
  // clang-format on
  return kSections;
}

// Row 6 alone rebuilds each patch border from its loops. It takes no attribute lines and none of
// the lettered records.
bool QRNSkinReader::loadSkinModelV6(SkinScan& file, const std::string& folder, long long size)
{
  return readSkinModelFile(file, folder, size, SkinModelVersion::of(6));
}

// Row 7 takes attribute lines and the "A" records, and does without the border rebuild of 1.6.
bool QRNSkinReader::loadSkinModelV7(SkinScan& file, const std::string& folder, long long size)
{
  return readSkinModelFile(file, folder, size, SkinModelVersion::of(7));
}

// Row 8 brings in bulk volumes, suppressed nodes, the edge vertex lists and the "M", "L" and "V"
// records. Solids, position numbering, links and the guarded mapping stay off, so a mapping
// failure still fails the load.
bool QRNSkinReader::loadSkinModelV8(SkinScan& file, const std::string& folder, long long size)
{
  return readSkinModelFile(file, folder, size, SkinModelVersion::of(8));
}

// Row 9 turns on every trait but two: the border rebuild, and the rule that a refused tolerance
// ends the load as a success.
bool QRNSkinReader::loadSkinModelV9(SkinScan& file, const std::string& folder, long long size)
{
  return readSkinModelFile(file, folder, size, SkinModelVersion::of(9));
}

// Reads one line per entry of network.ports, so the caller must have sized that list first. With
// lengths, "PP0 L 0.5 W 12 N 1" sets the length of port 0 to 0.5 and connects it to wires[11] at
// end 1. Malformed fields only raise the fault count and reading goes on; an unknown port or load
// name is the one case that throws. The result is the first character after the port lines.
char QRNSkinReader::loadNetworkPortsInOrder(SkinScan& f, QRNNetwork& network, QRNMeshWire** wires, int wireCount,
                                            bool withLengths, int& faults)
{
  int c = f.get();
  for (std::size_t i = 0; i < network.ports.size(); ++i) {
    if (c != 'P') {
      // Fewer lines than ports: the file was cut short.
      ++faults;
      // This character was already taken from the file and may open the next record, so it goes
      // back to the caller.
      return static_cast<char>(c);
    }
    f.get();
    int unused = 0;
    // The index in the line is read only to get past it; the loop counter decides which port is
    // filled.
    if (f.scan("%d", &unused) != 1)
      ++faults;
    f.get();
    if (withLengths) {
      f.get();
      if (f.scan("%lf", &network.ports[i].lenght) != 1)
        ++faults;
      f.get();
    }
    const int letter = f.get();
    if (letter == 'W') {
      f.get();
      int w = 0, end = 0;
      char blanks[3] = {};
      // The three characters take up the " N " between the numbers, which a number conversion
      // would stop at. Wire numbers start at 1, so 1 means wires[0]; a number outside 1 to
      // wireCount counts as a fault and leaves the port unconnected.
      if (f.scan("%d%c%c%c%d", &w, &blanks[0], &blanks[1], &blanks[2], &end) != 5 || w < 1 ||
          w > wireCount)
        ++faults;
      else
        network.connectPort(static_cast<int>(i), wires[w - 1], end);
    } else if (letter == 'P' || letter == 'L') {
      f.get();
      char name[1024] = {};
      // The width of 1023 leaves one byte of the buffer for the terminator.
      if (f.scan("%1023s", name) != 1) {
        ++faults;
      } else {
        // A name the skin does not know fails the load; the user is told which.
        try {
          if (letter == 'P')
            network.connectPort(static_cast<int>(i), &skin->getPort(name));
          else
            network.connectPort(static_cast<int>(i), &skin->getLoad(name));
        } catch (const std::logic_error& e) {
          QRNSkin::Message(e.what(), QRNSkin::Error);
          throw;
        }
      }
    }
    // Lines with another letter, such as the "N" of an unconnected port, come straight here
    // without a fault.
    f.skipLine();
    c = f.get();
  }
  return static_cast<char>(c);
}
