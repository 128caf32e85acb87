// Every export checks its writes and its close: when the disk refuses
// them the export fails, the file already under the path stays whole and
// no part file is left behind.

#include "ExportTestSupport.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

using namespace ExportTest;

namespace {

// One skin carries a harness tube, a load on a wire and a surface triangle, and every export runs
// on it twice: once freely, once under a file size limit.
TEST(FailedWrites, EveryExportLeavesTheOldFileWhole)
{
  // The junction ids are static, shared by all harnesses of the process. They are copied before
  // this test builds its harness and restored at the end, so that other tests find them unchanged.
  const std::set<int> ids = QRNHarness::junctionIDs;
  QRNSkin skin;
  QRNNode* p = skin.insNode(QRNReal3D(0, 0, 0));
  QRNNode* q = skin.insNode(QRNReal3D(1, 0, 0));
  QRNEdge* e = skin.insEdge(p, q);
  QRNMeshWire* w = e->mesh->insWire(e->mesh->insVert(p->getCoord(), false), e->mesh->insVert(q->getCoord(), false));
  w->number = 1;
  auto* harness = new QRNHarness("H");
  skin.getHarnessList().push_back(harness);
  harness->addTube(QRNHarnessTube("t", harness, {{e, 0}}, p, q));
  // This refers to the tube held by the harness, not to the temporary passed to addTube. The tube
  // export below uses it, so no tube is added after this point.
  QRNHarnessTube& tube = harness->getTubes().front();
  QRNLoad load;
  load.name = "l";
  load.kind = 0;
  load.hasMeshData = true;
  // The load acts on the wire made above, by pointer, so the wire's mesh has to live as long as
  // the load is exported.
  load.meshObjects = {w};
  load.indices = {0};
  load.valueType = 4;
  skin.getLoadList().push_back(load);
  QRNMesh2D* mesh = skin.insGroup(1)->getSurfaceMesh();
  mesh->insTri(mesh->insVert(QRNReal3D(0, 0, 0), false), mesh->insVert(QRNReal3D(1, 0, 0), false),
               mesh->insVert(QRNReal3D(0, 1, 0), false));

  QRNSkinReader reader(&skin);
  struct Case
  {
    const char* name;
    std::function<bool(const char*)> write;
  };
  // Each entry returns true for success. The tube export returns 0 when it succeeds, hence its
  // comparison. The lambdas refer to the locals above and are valid only within this test.
  const Case cases[] = {
      {"ports", [&](const char* f) { return reader.savePTSFile(f, "m"); }},
      {"loads", [&](const char* f) { return reader.saveLDSFile(f, "m"); }},
      {"antennas", [&](const char* f) { return reader.saveAFLFile(f, "m", "YNNNN", true, true); }},
      {"equipment", [&](const char* f) { return reader.saveEquipmentEFLFile(f); }},
      {"network information", [&](const char* f) { return reader.saveHARN(f); }},
      {"command", [&](const char* f) { return reader.saveCOM(f, harness); }},
      {"tube", [&](const char* f) { return reader.saveNastranTube(f, tube) == 0; }},
      {"cell ports", [&](const char* f) { return reader.saveSHPFile(f); }},
      {"scatterer", [&](const char* f) { return reader.saveScatFile(f); }},
      {"VRML", [&](const char* f) { return reader.saveWRLFile(f); }},
      {"IDTF", [&](const char* f) { return reader.saveMeshIDTF(f); }},
  };
  TestSupport::TempFolder folder("skin-full");
  Messages quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.file("out");
    folder.write("out", "old\n");
    // The unlimited run comes first to show that the export works with this skin. Without it, a
    // false further down could come from missing data instead of the refused write.
    ASSERT_TRUE(c.write(path.c_str())) << "writes at all";
    // The successful run has replaced the file, so the old text is put back before the run that
    // must fail.
    folder.write("out", "old\n");
    {
      // The inner block ends the limit before the file is read back and before the next case
      // writes its own old text.
      FileSizeLimit limit(16);
      EXPECT_FALSE(c.write(path.c_str()));
    }
    // The four old bytes must still be there: a failed export may neither empty nor partly
    // overwrite the file, and must also remove its part file.
    EXPECT_EQ(readAll(path), "old\n");
    EXPECT_FALSE(exists(path + ".part"));
  }
  QRNHarness::junctionIDs = ids;
}

}  // namespace
