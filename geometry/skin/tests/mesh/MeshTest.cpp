#include <SkinForge/CandidateSet.h>
#include <SkinForge/Edge.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNPoolAlloc.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QuadricMatrix.h>
#include <SurfKit/QRNBinaryStream.h>
#include <SurfKit/QRNIOException.h>
#include <SurfKit/QRNSkinParameters.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include "RadixSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class RecordingHandler : public QRN::CompGeom::IndexedMesh::QRNMeshEventHandler
{
public:
  void elementInserted(QRN::CompGeom::Mesher::MeshElemBase*) override {}
  void vertexInserted(QRNMeshVert* vertex) override { inserted.push_back(vertex); }
  void elementRemoved(int) override {}
  void elementsCleared() override {}
  void vertexRemoved(int id) override { removed.push_back(id); }
  void meshCleared() override { ++cleared; }
  void meshDestroyed(QRNMesh* mesh) override { destroyed.push_back(mesh); }
  std::vector<QRNMeshVert*> inserted;
  std::vector<int> removed;
  int cleared = 0;
  std::vector<QRNMesh*> destroyed;
};

std::vector<QRNMeshVert*> chain(const QRNMesh& mesh)
{
  std::vector<QRNMeshVert*> out;
  for (QRNMeshVert* v = mesh.firstVertex; v; v = v->next)
    out.push_back(v);
  return out;
}

class MeshTest : public testing::Test
{
protected:
  QRNSkinParameters record;
  QRNMesh mesh{&record, QRNMeshObject::MESH, 0, nullptr};
};

TEST_F(MeshTest, PlainMeshAnswers)
{
  EXPECT_EQ(mesh.getNumElements(), 0);
  QRN::CompGeom::Mesher::MeshElemBase* element = nullptr;
  EXPECT_FALSE(mesh.elimElement(element));
  EXPECT_EQ(mesh.getGroup(), 0);
  EXPECT_EQ(mesh.getDimension(), 0);
  EXPECT_TRUE(mesh.flag);
  QRNGroup group(&record, 9);
  mesh.setGroupPointer(&group);
  EXPECT_EQ(mesh.getGroup(), 9);
}

TEST_F(MeshTest, ElimVertTellsObserversOnlyOfNumberedVertices)
{
  RecordingHandler handler;
  mesh.addEventHandler(&handler);
  mesh.addEventHandler(&handler);
  EXPECT_EQ(mesh.getEventHandlerList().size(), 1u);

  QRNMeshVert* plain = mesh.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* numbered = mesh.insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* texty = mesh.insVert(QRNReal3D(2, 0, 0), false);
  numbered->getAttributes().setAttribute("ID", 42);
  texty->getAttributes().setAttribute("ID", "x");
  mesh.connect(plain, texty);

  mesh.elimVert(numbered);
  EXPECT_EQ(numbered, nullptr);
  EXPECT_EQ(chain(mesh), (std::vector<QRNMeshVert*>{texty, plain}));
  EXPECT_EQ(texty->next, plain);
  EXPECT_EQ(plain->previous, texty);
  // The neighbours' own records are the mesher's to drop (as disconnect does).
  QRNMesh::disconnect(plain, texty);

  mesh.elimVert(plain);  // no "ID": no call
  mesh.elimVert(texty);  // an "ID" that is not an integer reads as 0
  EXPECT_EQ(handler.removed, (std::vector<int>{42, 0}));
  EXPECT_EQ(mesh.firstVertex, nullptr);
  EXPECT_EQ(mesh.numVertices, 0);
  QRNMeshVert* none = nullptr;
  mesh.elimVert(none);

  mesh.insVert(QRNReal3D(), false);
  mesh.clear();
  EXPECT_EQ(handler.cleared, 1);
  mesh.removeEventHandler(&handler);
  mesh.removeEventHandler(&handler);
}

// Refreshes and clear notices in one log, to show their order.
class LoggedDisplay : public QRNDisplayData
{
public:
  explicit LoggedDisplay(std::vector<std::string>& log) : m_log(log) {}
  void refresh() override { m_log.push_back("refresh"); }

private:
  std::vector<std::string>& m_log;
};

class LoggedHandler : public RecordingHandler
{
public:
  explicit LoggedHandler(std::vector<std::string>& log) : m_log(log) {}
  void meshCleared() override { m_log.push_back("cleared"); }
  void elementsCleared() override { m_log.push_back("wires cleared"); }

private:
  std::vector<std::string>& m_log;
};

TEST_F(MeshTest, ClearRefreshesTheDrawingDataBeforeTellingHandlers)
{
  QRNNode node(&record, QRNReal3D());
  QRNEdge edge(&record, &node, &node);
  // An edge mesh tells of its wires, in clearNoXLink too.
  // clearNoXLink tells no handler of a plain mesh; the dying vertex refreshes the drawing.
  const std::vector<std::string> plain{"cleared", "refresh", "refresh", "cleared"};
  const std::vector<std::string> wires{"wires cleared", "refresh", "refresh", "wires cleared", "refresh", "wires cleared"};
  const std::pair<QRNMesh*, const std::vector<std::string>*> meshes[] = {{&mesh, &plain}, {edge.mesh, &wires}};
  for (const auto& [m, expected] : meshes) {
    std::vector<std::string> log;
    LoggedHandler handler(log);
    m->addEventHandler(&handler);
    m->clear();  // no drawing data: only the handlers hear of it
    m->setDisplayData(new LoggedDisplay(log));
    m->insVert(QRNReal3D(), false);
    m->clearNoXLink();
    m->clear();
    m->removeEventHandler(&handler);
    EXPECT_EQ(log, *expected) << m->getType();
  }
}

TEST_F(MeshTest, DelVertDeletesTheRestOfTheList)
{
  for (int i = 0; i < 4; ++i)
    mesh.insVert(QRNReal3D(i, 0, 0), false);
  QRNMeshVert* third = chain(mesh)[2];
  QRNMeshVert* second = chain(mesh)[1];
  mesh.delVert(third);
  EXPECT_EQ(third, nullptr);
  EXPECT_EQ(mesh.numVertices, 2);
  EXPECT_EQ(second->next, nullptr);
  QRNMeshVert* head = mesh.firstVertex;
  mesh.delVert(head);
  EXPECT_EQ(head, nullptr);
  EXPECT_EQ(mesh.firstVertex, nullptr);
  EXPECT_EQ(mesh.numVertices, 0);
}

TEST_F(MeshTest, InsVertMergesWithinTheMeshTolerance)
{
  QRNMeshVert* a = mesh.insVert(QRNReal3D(1, 1, 1), false);
  EXPECT_EQ(mesh.insVert(QRNReal3D(1 + 5e-6, 1, 1), true), a);
  EXPECT_NE(mesh.insVert(QRNReal3D(1 + 2e-5, 1, 1), true), a);
  EXPECT_NE(mesh.insVert(QRNReal3D(1, 1, 1), false), a);
  EXPECT_EQ(mesh.numVertices, 3);
  EXPECT_EQ(chain(mesh).back()->mesh, &mesh);
}

TEST_F(MeshTest, NearLinks)
{
  QRNMeshVert* a = mesh.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = mesh.insVert(QRNReal3D(1, 0, 0), false);
  mesh.connect(a, a);
  EXPECT_EQ(a->numNearVertices, 0);
  mesh.connect(a, b);
  mesh.connect(b, a);
  EXPECT_EQ(a->numNearVertices, 1);
  EXPECT_EQ(b->numNearVertices, 1);
  EXPECT_TRUE(a->isNear(b));
  QRNMesh::disconnect(a, nullptr);
  EXPECT_EQ(a->numNearVertices, 1);
  QRNMesh::disconnect(a, b);
  EXPECT_EQ(a->numNearVertices, 0);
  EXPECT_EQ(b->nearVertices, nullptr);
  a->elimNearVert(b);  // not recorded: nothing
  EXPECT_EQ(a->numNearVertices, 0);
  EXPECT_STREQ(QRNBadAllocation().what(), "bad allocation");
}

TEST_F(MeshTest, ResetQuadricsReleasesPerVertexRecords)
{
  QRNMeshVert* v = mesh.insVert(QRNReal3D(), false);
  v->quadric = new QuadricMatrix;
  v->quadricList = new EdgeIteratorList;
  mesh.quadricsComputed = true;
  mesh.resetQuadrics();
  EXPECT_FALSE(mesh.quadricsComputed);
  EXPECT_EQ(v->quadric, nullptr);
  EXPECT_EQ(v->quadricList, nullptr);
}

// Vertex records through the point-mesh stream.
class PointMeshStreamTest : public MeshTest
{
protected:
  std::string path(const std::string& name) const { return folder.file(name); }
  std::string bytes(const std::vector<std::int32_t>& ints)
  {
    return std::string(reinterpret_cast<const char*>(ints.data()), ints.size() * 4);
  }
  // An int32 stream with a point (three doubles) wherever `point` is given.
  std::string vertexRecord(std::int32_t number, double x, const std::vector<std::int32_t>& near)
  {
    std::string out = bytes({number});
    const double xyz[3] = {x, 0.5, -2};
    out.append(reinterpret_cast<const char*>(xyz), sizeof xyz);
    out += bytes({static_cast<std::int32_t>(near.size())});
    out += bytes(near);
    return out;
  }
  // Reads the stream into fresh vertices 1..count; the code of the refusal, or 0.
  int readStream(const std::string& content, int count, QRNMesh& into, std::vector<std::unique_ptr<QRNMeshVert>>& owned)
  {
    folder.write("in.pm", content);
    std::vector<QRNMeshVert*> vertices;
    for (int i = 0; i < count; ++i) {
      owned.push_back(std::make_unique<QRNMeshVert>(&record));
      vertices.push_back(owned.back().get());
    }
    QRNBinaryStream in(path("in").c_str(), "pm", true, false);
    try {
      into.read_0DMesh_AsBin(in, vertices);
    } catch (const QRNIOException& e) {
      lastMessage = e.message;
      return e.code;
    }
    return 0;
  }
  // The read mesh hands its vertices back: the test owns them.
  static void release(QRNMesh& m)
  {
    m.firstVertex = nullptr;
    m.numVertices = 0;
  }

  TestSupport::TempFolder folder{"skinforge"};
  std::string lastMessage;
};

TEST_F(PointMeshStreamTest, WrittenStreamDecodesWithStruct)
{
  QRNMeshVert* a = mesh.insVert(QRNReal3D(1.5, -2.25, 1e-300), false);
  QRNMeshVert* b = mesh.insVert(QRNReal3D(0.1, 0.2, 0.3), false);
  QRNMeshVert* c = mesh.insVert(QRNReal3D(-7, 8, 9), false);
  a->number = 1;
  b->number = 2;
  c->number = 3;
  mesh.connect(a, b);
  mesh.connect(a, c);
  {
    QRNBinaryStream out(path("mesh").c_str(), "pm", false, true);
    mesh.save_0DMesh_AsBin(out);
  }
  const TestSupport::ToolResult decoded =
      TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/point_mesh_read.py", path("mesh.pm")});
  ASSERT_EQ(decoded.status, 0) << decoded.out;
  // New vertices head the list; a's near list is most recent first: c, then b.
  EXPECT_EQ(decoded.out, "3 -7.0 8.0 9.0 1 1\n"
                         "2 0.1 0.2 0.3 1 1\n"
                         "1 1.5 -2.25 1e-300 2 3 2\n"
                         "end 0\n");

  // Read back into fresh vertices: the same positions and links.
  QRNMesh copy(&record, QRNMeshObject::MESH, 0, nullptr);
  std::vector<std::unique_ptr<QRNMeshVert>> owned;
  const std::string content = TestSupport::readAll(path("mesh.pm"));
  ASSERT_EQ(readStream(content, 3, copy, owned), 0) << lastMessage;
  EXPECT_EQ(copy.numVertices, 3);
  EXPECT_EQ(copy.firstVertex, owned[2].get());  // file order
  EXPECT_EQ(owned[0]->previous, owned[1].get());
  EXPECT_EQ(owned[1]->position.x, 0.1);
  EXPECT_EQ(owned[0]->nearVertices->vert, owned[1].get());  // inserted at the head in file order
  EXPECT_EQ(owned[0]->nearVertices->next->vert, owned[2].get());
  release(copy);
}

TEST_F(PointMeshStreamTest, WritingRefusesUnnumberedVertices)
{
  {
    QRNBinaryStream out(path("empty").c_str(), "pm", false, true);
    mesh.save_0DMesh_AsBin(out);
  }
  EXPECT_EQ(TestSupport::readAll(path("empty.pm")), bytes({0}));

  QRNMeshVert* a = mesh.insVert(QRNReal3D(), false);
  a->number = 1;
  mesh.insVert(QRNReal3D(), false);  // numbered 0
  QRNBinaryStream out(path("bad").c_str(), "pm", false, true);
  try {
    mesh.save_0DMesh_AsBin(out);
    FAIL() << "written";
  } catch (const QRNIOException& e) {
    EXPECT_EQ(e.code, 3);
    EXPECT_EQ(e.message, "Bad pointer detected in the vertex section of the mesh.");
  }
}

TEST_F(PointMeshStreamTest, ReadingRefusesHostileStreams)
{
  struct Case
  {
    const char* name;
    std::string content;
    int vertices;
    int code;
    const char* message;
    int placed;  // vertices in the list afterwards
  };
  const std::string end = bytes({0});
  const Case cases[] = {
      {"two records", vertexRecord(2, 1, {1}) + vertexRecord(1, 2, {2}) + end, 2, 0, "", 2},
      {"near number twice", vertexRecord(1, 0, {2, 2}) + end, 2, 3, "A vertex has an unexpected number of nearby vertices.", 1},
      {"near number is itself", vertexRecord(1, 0, {1}) + end, 1, 3, "A vertex has an unexpected number of nearby vertices.", 1},
      {"vertex number repeated", vertexRecord(1, 0, {}) + vertexRecord(1, 0, {}) + end, 2, 3, nullptr, 1},
      {"vertex number beyond the vector", vertexRecord(3, 0, {}) + end, 2, 3, nullptr, 0},
      {"negative vertex number", vertexRecord(-1, 0, {}) + end, 2, 3, nullptr, 0},
      {"near number beyond the vector", vertexRecord(1, 0, {9}) + end, 2, 3, nullptr, 1},
      {"near number 0", vertexRecord(1, 0, {0}) + end, 2, 3, nullptr, 1},
      {"cut inside a point", vertexRecord(1, 0, {}).substr(0, 12), 1, 2, nullptr, 1},
      {"no terminating 0", vertexRecord(1, 0, {}), 1, 2, nullptr, 1},
  };
  for (const Case& c : cases) {
    QRNMesh target(&record, QRNMeshObject::MESH, 0, nullptr);
    std::vector<std::unique_ptr<QRNMeshVert>> owned;
    lastMessage.clear();
    const int code = readStream(c.content, c.vertices, target, owned);
    EXPECT_EQ(code, c.code) << c.name;
    if (c.message) {
      EXPECT_EQ(lastMessage, c.message) << c.name;
    }
    EXPECT_EQ(target.numVertices, c.placed) << c.name;
    EXPECT_EQ(static_cast<int>(chain(target).size()), c.placed) << c.name;  // a list, not a ring
    release(target);
  }
}

TEST(MeshRecordsTest, SettingsNetworksAndCounts)
{
  QRNMesh1DSettings edgeSettings;
  QRNMesh2DSettings patchSettings;
  EXPECT_EQ(edgeSettings.kind, 4);
  EXPECT_EQ(edgeSettings.length, 0.0);
  EXPECT_EQ(patchSettings.kind, 4);
  QRNMesh1DSettings assigned;
  assigned = QRNMesh1DSettings().minimal(0.5, 0.01);
  EXPECT_EQ(assigned.kind, 2);
  EXPECT_EQ(assigned.length, 0.5);
  EXPECT_EQ(assigned.approximation, 0.01);
  QRNMesh2DSettings quads;
  quads = QRNMesh2DSettings().adaptive(1, 2).quads('P');
  EXPECT_EQ(quads.kind, 1);
  EXPECT_TRUE(quads.quadrilaterals);
  EXPECT_FALSE(QRNMesh2DSettings().quads('F').quadrilaterals);

  const QRNNetworkPort port;
  EXPECT_EQ(port.wire, nullptr);
  EXPECT_EQ(port.node, -1);
  EXPECT_TRUE(port.portName.empty() && port.loadName.empty());
  EXPECT_EQ(port.segment, -1);
  EXPECT_FALSE(port.IsConnected());
  EXPECT_FALSE(port.IsFloating());
  EXPECT_EQ(port.getLenght(), 0.0);
  EXPECT_TRUE(QRNPort::deleteOnClearMesh);
  EXPECT_TRUE(QRNLoad::deleteOnClearMesh);

  QRNSkinParameters record;
  QRNPatch patch(&record);
  QRNMesh2D* surface = patch.mesh;
  std::vector<QRNMeshVert*> v;
  for (int i = 0; i < 6; ++i)
    v.push_back(surface->insVert(QRNReal3D(i, i * i, 0), false));
  for (int i = 0; i < 5; ++i)
    surface->insTri(v[0], v[1 + i % 4], v[2 + i % 4]);
  surface->insQuad(v[0], v[1], v[2], v[3]);
  surface->insQuad(v[1], v[2], v[3], v[4]);
  EXPECT_EQ(surface->insTri(v[0], v[0], v[1]), nullptr);
  EXPECT_EQ(surface->getNumElements(), 7);
  EXPECT_TRUE(surface->checkMeshConsistency());
  EXPECT_EQ(surface->getNumPatches(), 1);
  EXPECT_EQ(surface->getPatch(0), &patch);
  EXPECT_TRUE(surface->candidates.empty());
  for (double bound : surface->boundingRectangle)
    EXPECT_EQ(bound, 0.0);
  QRN::CompGeom::Mesher::MeshElemBase* first = surface->firstElement;
  EXPECT_TRUE(surface->elimElement(first));
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(surface->getNumElements(), 6);
  surface->clear();
  EXPECT_EQ(surface->getNumElements(), 0);
  EXPECT_EQ(surface->numVertices, 0);

  QRNGroup group(&record, 4);
  auto* free2D = dynamic_cast<QRNMesh2D*>(group.getMesh2D());
  ASSERT_NE(free2D, nullptr);
  EXPECT_EQ(free2D->getNumPatches(), 0);
  EXPECT_EQ(free2D->getGroup(), 4);

  QRNNode node(&record, QRNReal3D());
  QRNEdge edge(&record, &node, &node);
  QRNMesh1D* wires = edge.mesh;
  QRNMeshVert* a = wires->insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = wires->insVert(QRNReal3D(3, 4, 0), false);
  QRNMeshVert* c = wires->insVert(QRNReal3D(3, 4, 1), false);
  EXPECT_EQ(wires->insWire(a, a), nullptr);
  QRNMeshWire* ab = wires->insWire(a, b);
  QRNMeshWire* bc = wires->insWire(b, c);
  EXPECT_EQ(wires->firstWire, bc);
  EXPECT_EQ(bc->next, ab);
  EXPECT_EQ(wires->getNumElements(), 2);
  EXPECT_EQ(ab->getLength(), 5.0);
  EXPECT_EQ(ab->getNSides(), 2);
  EXPECT_EQ(ab->getMesh1D(), wires);
  EXPECT_EQ(wires->getEdge(0), &edge);
  // A wire of a free edge (no patches) is real; once the edge bounds a patch it is not.
  EXPECT_EQ(b->numRealIncWire(), 2);
  auto* ring = new QRNLoop();
  ring->head = new QRNTract(&edge, true);
  ring->head->next = ring->head;
  patch.insLoop(ring);
  edge.incPatches.pushBack(&patch);
  EXPECT_EQ(b->numRealIncWire(), 0);
  edge.incPatches.clear();
  auto* freeWires = dynamic_cast<QRNMesh1D*>(group.getMesh1D());
  ASSERT_NE(freeWires, nullptr);
  EXPECT_EQ(freeWires->getNumEdges(), 1);
  EXPECT_EQ(freeWires->getEdge(0), nullptr);
}

TEST(MeshRecordsTest, ElementGeometryAndOrientation)
{
  QRNSkinParameters record;
  QRNPatch patch(&record);
  QRNMesh2D* surface = patch.mesh;
  QRNMeshVert* a = surface->insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = surface->insVert(QRNReal3D(2, 0, 0), false);
  QRNMeshVert* c = surface->insVert(QRNReal3D(2, 2, 0), false);
  QRNMeshVert* d = surface->insVert(QRNReal3D(0, 2, 0), false);
  QRNMeshElem* quad = surface->insQuad(a, b, c, d);
  QRNMeshElem* tri = surface->insTri(a, b, c);
  EXPECT_EQ(quad->getNormal().z, 1.0);
  EXPECT_EQ(quad->getCentroid().x, 1.0);
  EXPECT_EQ(quad->getCentroid().y, 1.0);
  EXPECT_EQ(quad->getNSides(), 4);
  EXPECT_TRUE(a->isNear(b) && b->isNear(c) && c->isNear(d) && d->isNear(a));
  EXPECT_FALSE(a->isNear(c) && quad->numVerts == 4 && tri->numVerts == 4);

  // Reversed in place (a, b, c becomes c, b, a); the sides are found anew:
  // c-b and b-a run along the quadrilateral.
  tri->reverseOrientation();
  EXPECT_EQ(tri->verts[0], c);
  EXPECT_EQ(tri->verts[1], b);
  EXPECT_EQ(tri->verts[2], a);
  EXPECT_EQ(tri->getNormal().z, -1.0);
  ASSERT_NE(tri->adjacent[0], nullptr);
  EXPECT_EQ(tri->adjacent[0]->elem, quad);
  ASSERT_NE(tri->adjacent[1], nullptr);
  EXPECT_EQ(tri->adjacent[1]->elem, quad);
  EXPECT_EQ(tri->adjacent[2], nullptr);
  ASSERT_NE(quad->adjacent[0], nullptr);
  EXPECT_EQ(quad->adjacent[0]->elem, tri);

  // A copy owns its own neighbour records.
  {
    QRNMeshElem copy(*tri);
    ASSERT_NE(copy.adjacent[0], nullptr);
    EXPECT_NE(copy.adjacent[0], tri->adjacent[0]);
    EXPECT_EQ(copy.adjacent[0]->elem, quad);
    EXPECT_EQ(copy.verts[1], b);
  }
  tri->setDoubleFace(true);
  EXPECT_TRUE(tri->isDoubleFace());
  tri->setFSSorientation(QRNReal3D(0, 1, 0));
  EXPECT_EQ(tri->getFSSorientation().y, 1.0);
  EXPECT_EQ(tri->getVert(3), nullptr);
  EXPECT_EQ(tri->getMesh2D(), surface);

  // A new element goes on its corners' lists without their being searched:
  // a corner it names twice still lists it once.
  auto* twice = new QRNMeshElem(&record);
  twice->numVerts = 4;
  QRNMeshVert* const corners[4] = {a, b, a, c};
  std::copy(corners, corners + 4, twice->verts);
  ASSERT_EQ(surface->insElem(twice, false), twice);
  const auto listed = [&](const QRNMeshVert* v) {
    int n = 0;
    for (const QRNMeshIncidentElem* r = v->incidentElements; r; r = r->next)
      n += r->elem == twice;
    return n;
  };
  EXPECT_EQ(listed(a), 1);
  EXPECT_EQ(listed(b), 1);
  EXPECT_EQ(listed(c), 1);
}

TEST(MeshRecordsTest, QuadricsAndCollapseCandidates)
{
  QuadricMatrix a, zero;
  for (int i = 0; i < 16; ++i)
    a.values[i] = i + 0.5;
  const QuadricMatrix same = a + zero;
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(same.values[i], a.values[i]);
  QuadricMatrix b;
  b.at(2, 3) = 4;
  const QuadricMatrix sum = a + b;
  EXPECT_EQ(sum.values[11], 11.5 + 4);
  EXPECT_EQ(a.values[11], 11.5);
  EXPECT_EQ(b.values[11], 4.0);

  QRNSkinParameters record;
  QRNMeshVert v1(&record), v2(&record);
  Edge source;
  source.cost = 2;
  source.length = 3;
  source.flag = true;
  source.first = &v1;
  source.second = &v2;
  Edge target;
  target = source;
  EXPECT_EQ(target.cost, 2.0);
  EXPECT_EQ(target.length, 3.0);
  EXPECT_TRUE(target.flag);
  EXPECT_EQ(target.first, &v1);
  EXPECT_EQ(target.second, &v2);

  struct Order
  {
    const char* name;
    Edge a, b;
    bool aFirst;
  };
  auto make = [](double cost, double length, bool flag) {
    Edge e;
    e.cost = cost;
    e.length = length;
    e.flag = flag;
    return e;
  };
  const Order orders[] = {
      {"clear before set", make(9, 9, false), make(1, 1, true), true},
      {"set never before clear", make(1, 1, true), make(9, 9, false), false},
      {"smaller cost", make(1, 9, false), make(2, 1, false), true},
      {"both costs tiny: shorter", make(1e-9, 1, false), make(5e-9, 2, false), true},
      {"nearly equal costs: shorter", make(1.0, 2, false), make(1.0 + 1e-10, 1, false), false},
      {"equal lengths", make(1.0, 2, false), make(1.0, 2, false), false},
  };
  for (const Order& o : orders)
    EXPECT_EQ(o.a < o.b, o.aFirst) << o.name;

  CandidateSet candidates;
  candidates.insert(make(1, 1, false));
  candidates.insert(make(2, 1, false));
  EdgeIterator first(&*candidates.begin());
  EdgeIterator other(&*++candidates.begin());
  EdgeIterator copy(first);
  EXPECT_TRUE(copy == first);
  EXPECT_FALSE(other == first);
  other = first;
  EXPECT_TRUE(other == first);
}

}  // namespace

// The sort of freed link records by address gives std::sort's order: block
// addresses sharing their low bits over a wide range, repeated keys, keys
// across the whole 64-bit range, all equal, one and none; the blocks of pool
// chunks lying densely in the heap and in mapped memory, with gaps, and the
// same with one block twice.
TEST(RadixSortTest, SortsAsStdSort)
{
  std::mt19937_64 random(158);
  std::vector<std::vector<std::uint64_t>> cases;
  std::vector<std::uint64_t> blocks, repeated, wide;
  for (int i = 0; i < 50000; ++i) {
    blocks.push_back(0x7f0000000000ull + 16 * (random() % (1u << 26)));
    repeated.push_back(random() % 100);
    wide.push_back(random() | (i % 2 ? 0 : std::numeric_limits<std::uint64_t>::max() - 3));
  }
  std::vector<std::uint64_t> chunks;
  for (std::uint64_t base : {0x5648e9f97470ull, 0x7f3253000000ull, 0x7f326fff8000ull})
    for (std::uint64_t i = 0; i < 30000; ++i)
      if (random() % 5 != 0)
        chunks.push_back(base + 16 * i);
  std::shuffle(chunks.begin(), chunks.end(), random);
  std::vector<std::uint64_t> chunksTwice = chunks;
  chunksTwice.push_back(chunks[chunks.size() / 2]);
  cases.push_back(chunks);
  cases.push_back(chunksTwice);
  cases.push_back(blocks);
  cases.push_back(repeated);
  cases.push_back(wide);
  cases.push_back(std::vector<std::uint64_t>(10, 42));
  cases.push_back({7});
  cases.push_back({});
  for (std::vector<std::uint64_t>& keys : cases) {
    std::vector<std::uint64_t> expected = keys;
    std::sort(expected.begin(), expected.end());
    RadixSort::sortKeys(keys);
    EXPECT_EQ(keys, expected) << expected.size();
  }
}

// Link records freed in a batch come back side by side: the next ones taken
// are in address order and distinct, whether every record of the pool went
// back (every block of the pool fresh again) or one stays in use outside the batch
// (the freed ones sorted), which is never handed out again; an inner batch
// joins the outer one. The free block named next is the one taken next.
TEST(LinkRecordBatchTest, FreedRecordsComeBackInAddressOrder)
{
  struct Case
  {
    bool keepOne;
    bool nested;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    std::mt19937 random(157);
    void* const kept = c.keepOne ? allocateLinkRecord() : nullptr;
    // More than the batch keeps in one block of addresses.
    std::vector<void*> records(150000);
    for (void*& r : records)
      r = allocateLinkRecord();
    std::shuffle(records.begin(), records.end(), random);
    {
      const LinkRecordBatch outer;
      if (c.nested) {
        const LinkRecordBatch inner;
        for (std::size_t i = 0; i < records.size() / 2; ++i)
          freeLinkRecord(records[i]);
      }
      for (std::size_t i = c.nested ? records.size() / 2 : 0; i < records.size(); ++i)
        freeLinkRecord(records[i]);
    }
    std::vector<void*> taken(records.size() + 1000);
    for (void*& r : taken)
      r = allocateLinkRecord();
    for (std::size_t i = 1; i < records.size(); ++i)
      EXPECT_LT(std::uintptr_t(taken[i - 1]), std::uintptr_t(taken[i])) << c.keepOne << c.nested << " at " << i;
    std::vector<void*> sorted = taken;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << c.keepOne << c.nested;
    if (c.keepOne) {
      // The sorted ones are exactly the records freed, every one of them.
      std::vector<void*> first(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(records.size()));
      std::vector<void*> freed = records;
      std::sort(freed.begin(), freed.end());
      EXPECT_EQ(first, freed) << c.nested;
    }
    EXPECT_FALSE(std::binary_search(sorted.begin(), sorted.end(), kept)) << c.nested;
    for (void* r : taken)
      freeLinkRecord(r);
    freeLinkRecord(kept);
    // A walk that reads ahead down the free blocks meets the records the
    // next allocations hand out, in their order.
    std::vector<const void*> ahead;
    for (const void* f = nextFreeLinkRecord(); f && ahead.size() < 8; f = *static_cast<const void* const*>(f))
      ahead.push_back(f);
    ASSERT_EQ(ahead.size(), 8u);
    std::vector<void*> next(ahead.size());
    for (void*& r : next)
      r = allocateLinkRecord();
    EXPECT_TRUE(std::equal(ahead.begin(), ahead.end(), next.begin())) << c.keepOne << c.nested;
    for (void* r : next)
      freeLinkRecord(r);
  }
}

// A list freed in one call gives its length and hands its records back as
// freeing them one by one from the head does: the tail first outside a
// batch; inside one, held back and given back in address order.
TEST(LinkRecordBatchTest, FreedListComesBackAsRecordByRecord)
{
  struct Record
  {
    void* item;
    Record* next;
  };
  std::mt19937 random(1572);
  for (const bool batch : {false, true})
    for (const std::size_t length : {std::size_t(1), std::size_t(3), std::size_t(5000)}) {
      std::vector<Record*> records(length);
      for (Record*& r : records)
        r = static_cast<Record*>(allocateLinkRecord());
      std::shuffle(records.begin(), records.end(), random);
      for (std::size_t i = 0; i < length; ++i)
        records[i]->next = i + 1 < length ? records[i + 1] : nullptr;
      std::vector<void*> next(length);
      {
        std::unique_ptr<LinkRecordBatch> held(batch ? new LinkRecordBatch : nullptr);
        EXPECT_EQ(freeLinkRecordList(records.front()), length) << batch << " " << length;
      }
      for (void*& r : next)
        r = allocateLinkRecord();
      if (batch) {
        EXPECT_TRUE(std::is_sorted(next.begin(), next.end(), std::less<void*>())) << length;
      } else {
        EXPECT_TRUE(std::equal(next.begin(), next.end(), records.rbegin())) << length;
      }
      for (void* r : next)
        freeLinkRecord(r);
    }
  EXPECT_EQ(freeLinkRecordList(nullptr), 0u);
}

namespace {

// Takes `n` link records and gives them back in one batch.
void takeAndGiveBackInABatch(std::size_t n)
{
  std::vector<void*> records(n);
  for (void*& r : records)
    r = allocateLinkRecord();
  const LinkRecordBatch batch;
  for (void* r : records)
    freeLinkRecord(r);
}

// The free blocks a walk reading ahead as far as it may meets, in order.
std::vector<const void*> freeBlocksAhead()
{
  std::vector<const void*> ahead;
  for (const void* f = nextFreeLinkRecord(); f && ahead.size() <= kLinkRecordReadAhead;
       f = *static_cast<const void* const*>(f))
    ahead.push_back(f);
  return ahead;
}

// No record handed out twice; all freed.
void expectDistinctAndFree(const std::vector<void*>& taken)
{
  std::vector<void*> sorted = taken;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (void* r : taken)
    freeLinkRecord(r);
}

}  // namespace

// A walk that reads ahead down the free blocks, as far as it may, meets the
// records taken next in their order wherever the pool stands: right after
// a batch gave every record back, with a few records freed on top of the
// blocks never written since, and later while the pool is taken from chunk
// after chunk, grows, and has records freed and taken again.
TEST(LinkRecordBatchTest, ReadAheadMeetsTheRecordsTakenNext)
{
  std::mt19937 random(1571);
  // More than half the pool whatever the tests before took, unless one left
  // records in use: then the batch sorts what it gave back instead.
  constexpr std::size_t given = 1200000;
  takeAndGiveBackInABatch(given);
  std::vector<void*> taken;
  for (int round = 0; round < 400; ++round) {
    // A few freed on top at times, none at others.
    const std::size_t freed = round % 3 == 0 ? 0 : random() % 5;
    for (std::size_t i = 0; i < freed && !taken.empty(); ++i) {
      const std::size_t at = random() % taken.size();
      freeLinkRecord(taken[at]);
      taken[at] = taken.back();
      taken.pop_back();
    }
    const std::vector<const void*> ahead = freeBlocksAhead();
    // Short only where the pool may have to grow: at least the records the
    // batch gave back are free.
    if (taken.size() + kLinkRecordReadAhead < given)
      ASSERT_EQ(ahead.size(), kLinkRecordReadAhead + 1) << round;
    for (std::size_t i = 0; i < ahead.size(); ++i) {
      taken.push_back(allocateLinkRecord());
      ASSERT_EQ(taken.back(), ahead[i]) << round << " at " << i;
    }
    for (int i = random() % 2000; i > 0; --i)
      taken.push_back(allocateLinkRecord());
  }
  expectDistinctAndFree(taken);
}

// Past the blocks a batch made fresh the pool grows on (in a process of its
// own: the pool then holds less than twice the records given back): the
// records taken stay distinct, and a walk reading ahead meets the ones taken
// next across chunks, where the fresh blocks end and in the chunks grown
// after them.
TEST(LinkRecordBatchTest, TakesRunOnPastTheFreshBlocks)
{
  constexpr std::size_t given = 100000;
  takeAndGiveBackInABatch(given);
  std::vector<void*> taken;
  while (taken.size() < 4 * given) {
    const std::vector<const void*> ahead = freeBlocksAhead();
    for (std::size_t i = 0; i < ahead.size(); ++i) {
      taken.push_back(allocateLinkRecord());
      ASSERT_EQ(taken.back(), ahead[i]) << taken.size();
    }
    for (int i = 0; i < 997; ++i)
      taken.push_back(allocateLinkRecord());
  }
  expectDistinctAndFree(taken);
}
