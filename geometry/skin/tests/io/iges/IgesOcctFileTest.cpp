// Files written by Open CASCADE's IGES writer, not by hand: trimmed faces of
// solids, their curves on the surfaces and the writer's own Global section.
// Read and sewn, each solid must come back closed, with Open CASCADE's area.

#include "SkinFixture.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

double occtArea(const TopoDS_Shape& shape)
{
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  return props.Mass();
}

// The shape in metres, as trimmed faces (the writer's face mode).
std::string writeIges(const TopoDS_Shape& shape, const std::string& name)
{
  IGESControl_Controller::Init();
  // Planes as B-spline surfaces: the reader takes only bounded planes.
  Interface_Static::SetIVal("write.iges.plane.mode", 1);
  IGESControl_Writer writer("M", 0);
  // The shapes are made in metres (the writer takes millimetres).
  IGESData_GlobalSection global = writer.Model()->GlobalSection();
  global.SetCascadeUnit(1000.0);
  writer.Model()->SetGlobalSection(global);
  EXPECT_TRUE(writer.AddShape(shape));
  writer.ComputeModel();
  const std::string path = testing::TempDir() + "occt_" + std::to_string(getpid()) + "_" + name + ".igs";
  EXPECT_TRUE(writer.Write(path.c_str()));
  return path;
}

struct Solid
{
  const char* name;
  std::function<TopoDS_Shape()> make;
  int nodes;
  int edges;
  int patches;
};

}  // namespace

TEST(IgesOcctFiles, SolidsComeBackClosedWithTheirArea)
{
  const std::vector<Solid> solids = {
    {"box", [] { return BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape(); }, 8, 12, 6},
    // Sides as surfaces of revolution (the cone's swept from 2π to 4π, placed
    // by a matrix); caps as squares trimmed by circles given in model space
    // only. The skin cuts each closed side into four.
    {"cylinder", [] { return BRepPrimAPI_MakeCylinder(gp_Ax2(), 0.5, 2.0).Shape(); }, 8, 12, 6},
    {"cone", [] { return BRepPrimAPI_MakeCone(gp_Ax2(), 1.0, 0.4, 1.5).Shape(); }, 8, 12, 6},
    // Caps bounded by an arc and a line; two flat sides.
    {"half cylinder", [] { return BRepPrimAPI_MakeCylinder(gp_Ax2(), 0.5, 2.0, M_PI).Shape(); }, 6, 9, 5},
    {"tilted cone to a point",
     [] { return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 1)), 1.0, 0.0, 1.5).Shape(); }, 5, 8, 5},
    // No sphere: its surface of revolution turns a circular arc, and the
    // reader takes only lines and B-spline curves as generatrices.
  };
  for (const Solid& solid : solids) {
    SCOPED_TRACE(solid.name);
    const TopoDS_Shape shape = solid.make();
    const std::string path = writeIges(shape, solid.name);
    static std::string said;
    said.clear();
    QRNSkin::setMessage([](const char* text, QRNSkin::MessageType) {
      said += std::string(text) + "\n";
      return true;
    });
    QRNSkin skin;
    ASSERT_TRUE(skin.loadIGESModel(path.c_str()));
    std::remove(path.c_str());
    QRNComputation progress;
    ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
    EXPECT_TRUE(checkTopology(skin));

    const std::vector<QRNPatch*> patches = listItems(skin.getPatchList());
    const std::vector<QRNEdge*> edges = listItems(skin.getEdgeList());
    QRNSkin::setMessage(nullptr);
    ASSERT_FALSE(patches.empty()) << said;
    if (solid.patches >= 0) {
      EXPECT_EQ(static_cast<int>(skin.getNodeList().size()), solid.nodes);
      EXPECT_EQ(static_cast<int>(edges.size()), solid.edges);
      EXPECT_EQ(static_cast<int>(patches.size()), solid.patches);
    }
    // Closed: every edge between two faces.
    for (const QRNEdge* e : edges)
      EXPECT_EQ(e->incPatches.size(), 2) << "free or shared edge";
    // The trimmed area, from each patch's mesh.
    for (QRNPatch* p : patches)
      EXPECT_EQ(p->computeMesh("MoM", 0, 0.05, 0), 1);
    double meshed = 0.0;
    for (const QRNMeshElem* e : skin.getMeshElements(0))
      for (int k = 1; k + 1 < e->numVerts; ++k)
        meshed += 0.5 * (e->verts[k]->coord() - e->verts[0]->coord())
                            .cross(e->verts[k + 1]->coord() - e->verts[0]->coord())
                            .norm();
    const double expected = occtArea(shape);
    EXPECT_NEAR(meshed, expected, 0.01 * expected);
  }
}
