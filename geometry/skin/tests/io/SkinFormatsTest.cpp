// The format list: every format told from its first bytes and read (or
// written) through its record, and a damaged file's report saying where it
// broke, the bool member handing that same text to the host.

#include "SkinFileHelpers.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SkinForge/SkinFormats.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// SKIN_FILE_TEST_DIR has to be defined by the build as a string. kRealFiles is built from kHere
// and must stay below it, since globals of one source file are initialised in the order they are
// written.
const std::string kHere = SKIN_FILE_TEST_DIR;
const std::string kRealFiles = kHere + "/../real-files/";

// A file that cannot be opened gives an empty string and no error, so a missing fixture shows up
// later, as a format that is not recognised or a read that fails.
std::string slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fuzz corpus file without the byte that picks the reader.
std::string withoutSelector(const std::string& path)
{
  // The test for empty is needed because substr(1) throws on an empty string.
  const std::string bytes = slurp(path);
  return bytes.empty() ? bytes : bytes.substr(1);
}

std::vector<std::string>& hostMessages()
{
  static std::vector<std::string> messages;
  return messages;
}

// Collects the errors sent to the host for as long as it lives. It must be a named object: a
// temporary would unregister the callback at the end of its own statement.
struct HostMessages
{
  HostMessages()
  {
    hostMessages().clear();
    QRNSkin::setMessageCB([](const char* text, QRNSkin::MessageType type) {
      // Messages of other types are dropped, so the message counts in the tests below are counts
      // of errors. Returning true also agrees to any question asked.
      if (type == QRNSkin::Error)
        hostMessages().emplace_back(text);
      return true;
    });
  }
  ~HostMessages() { QRNSkin::setMessageCB(nullptr); }
};

// What a read left in the skin: mesh elements, wires or CAD entities (those
// the CAD readers leave new for the caller's sewing taken in).
long long madeCount(QRNSkin& skin)
{
  // This changes the skin: entities still waiting are inserted first, since the edge loop below
  // would otherwise not be sure to meet them.
  skin.insertNewEntitiesWithoutComputation();
  long long count = static_cast<long long>(skin.getMeshElements(0).size());
  // The loop ends at the first null, so it relies on getEdge returning null past the last edge.
  for (int i = 0; skin.getEdge(i); ++i)
    ++count;
  skin.getGroupList().forEach([&](QRNGroup* g) {
    // A group without a wire mesh starts the loop at null and adds nothing; otherwise the chain of
    // wires is followed by its next pointers.
    for (QRNMeshWire* w = g->getWireMesh() ? g->getWireMesh()->firstWire : nullptr; w; w = w->next)
      ++count;
  });
  return count;
}

struct ReadCase
{
  const char* format;
  std::string path;
};

}  // namespace

TEST(SkinFormats, EachFormatIsToldByItsFirstBytesAndReadThroughItsRecord)
{
  using SkinFileHelpers::writeFile;
  const HostMessages quiet;
  const std::vector<ReadCase> cases = {
      {"Skin model", kHere + "/fixtures/square_v19.skin"},
      {"Skin model", kHere + "/fixtures/square_v12.skin"},
      {"STL", kRealFiles + "meshio-torus-binary.stl"},
      {"STL", kRealFiles + "meshio-torus-ascii.stl"},
      {"STL", kRealFiles + "numpy-blender-colours.stl"},
      {"PLY", kRealFiles + "assimp-torus-binary.ply"},
      {"PLY", kRealFiles + "meshio-torus-ascii.ply"},
      {"3DS", kRealFiles + "assimp-torus.3ds"},
      {"DXF", kRealFiles + "ezdxf-drawing.dxf"},
      {"Nastran", kRealFiles + "meshio-torus.bdf"},
      {"Nastran", kRealFiles + "gmsh-box-cylinder.bdf"},
      {"IGES", writeFile("line.igs", slurp(kHere + "/iges/fuzz/iges-corpus/line"))},
      {"GiD", writeFile("mesh.msh", "# a GiD mesh\nMESH dimension 3 ElemType Triangle Nnode 3\nCoordinates\n"
                                    "1 0 0 0\n2 1 0 0\n3 0 1 0\nend coordinates\nElements\n1 1 2 3\n"
                                    "end elements\n")},
      {"SRF", writeFile("triangles.srf", withoutSelector(kHere + "/fuzz/files-corpus/srf-triangles"))},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.path);
    const SkinFormatRecord* record = skinFormats().identifyFile(c.path);
    // A failed ASSERT leaves the whole test, so the cases after it are not run. The trace set
    // above names the file concerned.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, c.format);
    // The pointers are compared, so the extension and the first bytes must lead to the very same
    // record, not just to one of equal name.
    EXPECT_EQ(skinFormats().byExtension(c.path), record);
    QRNSkin skin;
    QRNSkinReader reader(&skin);
    const SkinReadReport report = record->read(reader, c.path, SkinFormatOptions());
    EXPECT_TRUE(report.ok()) << report.message;
    EXPECT_GT(madeCount(skin), 0);
  }
}

TEST(SkinFormats, WrittenFilesAreToldAsTheirFormat)
{
  const HostMessages quiet;
  QRNSkin skin;
  QRNSkinReader reader(&skin);
  // Patches and edges for the CAD formats, a group's mesh for the others.
  ASSERT_TRUE(reader.loadSkinModel((kHere + "/fixtures/square_v19.skin").c_str()));
  // The loads add to one skin: the square, then the STL mesh, then the wires. Each writer below
  // thus finds something it can put in its file.
  ASSERT_TRUE(reader.loadMeshStl((kRealFiles + "meshio-torus-binary.stl").c_str(), 1));
  std::map<int, QRNMeshWire*> wires;
  ASSERT_TRUE(reader.loadMeshSGM(
      SkinFileHelpers::writeFile("wires.sgm", withoutSelector(kHere + "/fuzz/files-corpus/sgm-wires")).c_str(), wires,
      false));
  std::set<std::string> written;
  for (const SkinFormatRecord& record : skinFormats().records()) {
    // Formats that cannot write are passed over silently, so a format that lost this ability would
    // go unnoticed here. The set compared after the loop catches that, and a newly writable format
    // has to be added there.
    if (!record.can(QRN::FormatCanWrite))
      continue;
    SCOPED_TRACE(record.name);
    SkinFormatOptions options;
    options.name = "torus";
    options.solverLetter = 'M';
    // The first extension of the record is used, so that the lookup by extension further down can
    // lead back to it.
    const std::string path = SkinFileHelpers::scratchPath("written." + record.extensions.front());
    const SkinReadReport report = record.write(reader, path, options);
    ASSERT_TRUE(report.ok()) << report.message;
    const SkinFormatRecord* told = skinFormats().identifyFile(path);
    ASSERT_NE(told, nullptr);
    // SGM shares SRF's framing: its bytes are SRF's, its extension tells it.
    EXPECT_EQ(told->name, record.identify ? record.name : "SRF");
    if (!record.identify)
      EXPECT_EQ(skinFormats().byExtension(path), &record);
    if (record.can(QRN::FormatCanRead)) {
      // The file is read into a fresh skin, so the count that follows comes from the file alone
      // and not from what was loaded at the start.
      QRNSkin back;
      QRNSkinReader backReader(&back);
      const SkinReadReport again = record.read(backReader, path, SkinFormatOptions());
      EXPECT_TRUE(again.ok()) << again.message;
      EXPECT_GT(madeCount(back), 0);
    }
    written.insert(record.name);
  }
  EXPECT_EQ(written, (std::set<std::string>{"Skin model", "PLY", "IDTF", "VRML", "STL", "DXF", "SRF", "SGM",
                                            "Nastran"}));
}

struct DamagedCase
{
  const char* format;
  const char* name;
  std::string bytes;
  SkinReadReport::Code code;
  // This is the start of the place reported, not all of it: "offset " accepts any offset, while
  // "offset 80" pins the number down.
  const char* where;
  // The Part-named member that reads the same file.
  std::function<bool(QRNSkinReader&, const char*)> load;
};

TEST(SkinFormats, DamagedFileReportsWhereAndTheMemberTellsTheHost)
{
  std::string skinFile = slurp(kHere + "/fixtures/square_v19.skin");
  skinFile.replace(skinFile.find("4 Edges"), 7, "x Edges");
  // A binary STL has an 80-byte header, then a four-byte little-endian count, then 50 bytes for
  // each triangle. Byte 80 set to 3 promises 150 bytes that are not there, and the report names
  // offset 80, where the count stands.
  std::string binaryStl(84, '\0');
  binaryStl[80] = 3;  // three triangles and none of their bytes
  const std::string cutSrf = withoutSelector(kHere + "/fuzz/files-corpus/srf-triangles-cut");
  // Wraps the loaders that take a path and an int, passing 1 for the int, so that they fit the
  // same function type as the two written out as lambdas.
  const auto mesh = [](bool (QRNSkinReader::*member)(const char*, int)) {
    return [member](QRNSkinReader& reader, const char* path) { return (reader.*member)(path, 1); };
  };
  const std::vector<DamagedCase> cases = {
      {"Skin model", "count.skin", skinFile, SkinReadReport::Damaged, "line 5",
       [](QRNSkinReader& r, const char* p) { return r.loadSkinModel(p); }},
      {"STL", "vertex.stl", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0\n", SkinReadReport::Damaged,
       "line 4", mesh(&QRNSkinReader::loadMeshStl)},
      {"STL", "count.stl", binaryStl, SkinReadReport::Damaged, "offset 80", mesh(&QRNSkinReader::loadMeshStl)},
      {"PLY", "header.ply", "ply\nformat ascii 1.0\nelement vertex x\nend_header\n", SkinReadReport::Damaged,
       "header line 3", mesh(&QRNSkinReader::loadMeshPly)},
      {"DXF", "number.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nten\n  0\nENDSEC\n  0\nEOF\n",
       SkinReadReport::Damaged, "line 8", mesh(&QRNSkinReader::loadDXFModel)},
      {"3DS", "corner.3ds", slurp(kHere + "/../fuzz/3ds-corpus/corner-past-points"), SkinReadReport::Damaged,
       "offset ", mesh(&QRNSkinReader::load3DSFile)},
      {"SRF", "cut.srf", cutSrf, SkinReadReport::Damaged, "record ",
       [](QRNSkinReader& r, const char* p) { return r.loadMeshSRF(p, 'M', false, false); }},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = SkinFileHelpers::writeFile(c.name, c.bytes);
    const HostMessages host;
    QRNSkin skin;
    QRNSkinReader reader(&skin);
    const SkinReadReport report = skinFormats().byName(c.format)->read(reader, path, SkinFormatOptions());
    EXPECT_EQ(report.code, c.code) << report.message;
    // rfind with position 0 tries the start of the string alone, so this asks whether the place
    // begins with the expected text.
    EXPECT_EQ(report.where.rfind(c.where, 0), 0u) << report.where;
    EXPECT_NE(report.message.find(report.where), std::string::npos) << report.message;
    // Through the registry the caller is handed the report, the host nothing.
    EXPECT_TRUE(hostMessages().empty());
    EXPECT_FALSE(c.load(reader, path.c_str()));
    // This is an ASSERT because front() on an empty list is undefined. Exactly one message also
    // means that the member does not report the same damage twice.
    ASSERT_EQ(hostMessages().size(), 1u);
    EXPECT_EQ(hostMessages().front(), report.message);
  }
}

TEST(SkinFormats, OpeningFailuresAndSilentRefusalsAreReported)
{
  const HostMessages host;
  QRNSkin skin;
  QRNSkinReader reader(&skin);
  // scratchPath makes up a name and creates no file, so opening it has to fail.
  const std::string missing = SkinFileHelpers::scratchPath("missing.stl");
  const SkinReadReport notThere = skinFormats().byName("STL")->read(reader, missing, SkinFormatOptions());
  EXPECT_EQ(notThere.code, SkinReadReport::NotOpened);
  EXPECT_NE(notThere.message.find(missing), std::string::npos);
  // A skin model load that the loader itself refuses without a word still
  // tells the host which file was not read.
  const std::string empty = SkinFileHelpers::writeFile("empty.skin", "");
  EXPECT_FALSE(reader.loadSkinModel(empty.c_str()));
  // One message in all also shows that the failed STL read above, which went through its record,
  // told the host nothing.
  ASSERT_EQ(hostMessages().size(), 1u);
  EXPECT_NE(hostMessages().front().find("empty.skin"), std::string::npos);
  // Bytes that no format claims give null, so a caller of identify has to test the result before
  // using it.
  EXPECT_TRUE(skinFormats().identify(reinterpret_cast<const unsigned char*>("hello"), 5) == nullptr);
}
