/*
 * Checks the behaviour that skin and surface kit objects share: kind codes, painters, copying of
 * paint settings, box and point validity, attributes that hold object pointers, and the way from a
 * parameter record to its skin. The tests build their objects on the stack around a local
 * parameter record, and small helper classes make releases and drawing calls observable. Painters
 * are static pointers, one per class, so they are state shared by the whole process. A test that
 * installs a local painter puts null back before it returns.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshElemEdge.h>
#include "MeshRefProbe.h"
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNMeshWireVert.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/SkinContext.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// The smallest concrete topological object: it takes over the base constructors and answers getBox
// with a default box, so base class behaviour shows without geometry or a mesh.
class Plain : public QRNTopologicalObject
{
public:
  using QRNTopologicalObject::QRNTopologicalObject;
  QRNBox getBox() const override { return QRNBox(); }
};

// Keeps a running count of its live instances, which shows whether an owner has released the data
// handed to it. The counter is held by reference and must outlive every instance.
class CountedData : public QRNDisplayData
{
public:
  explicit CountedData(int& alive) : m_alive(alive) { ++m_alive; }
  ~CountedData() override { --m_alive; }

private:
  int& m_alive;
};

// Notes the address of each object it is asked to draw, in call order, with separate lists for
// draw and basicDraw. Nothing is copied, so the objects must still exist when the lists are cast
// or read through.
class RecordingPainter : public QRNPainter
{
public:
  void draw(QRNPaintSetting* object) override { drawn.push_back(object); }
  void basicDraw(QRNPaintSetting* object) override { basic.push_back(object); }
  std::vector<QRNPaintSetting*> drawn, basic;
};

bool sameColor(const QRNReal3D& a, const QRNReal3D& b)
{
  // Exact comparison is intended: colours are stored and handed back, not computed, and the values
  // used, such as 0.25 and 0.5, have exact binary forms.
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

TEST(ObjectBaseTest, FreshObjectsAndTheirKindCodes)
{
  QRNSkinParameters record;
  Plain plain(&record);
  EXPECT_EQ(plain.getType(), 200000000);
  EXPECT_EQ(plain.getLongTag(), 0);
  EXPECT_TRUE(plain.isVisible());
  EXPECT_FALSE(plain.isSelected());
  EXPECT_FALSE(plain.hasColor());
  EXPECT_TRUE(sameColor(plain.getColor(), QRNReal3D(0, 0, 0)));
  EXPECT_EQ(plain.getParameters(), &record);

  QRNNode node(&record, QRNReal3D(1, 2, 3));
  // One node serves as both ends, which is enough here because only the edge's kind code and its
  // mesh are looked at.
  QRNEdge edge(&record, &node, &node);
  QRNPatch patch(&record);
  QRNGroup group(&record, 3);
  QRNMesh mesh(&record, QRNMeshObject::MESH, 0, nullptr);
  QRNMeshVert vert(&record);
  QRNMeshWire wire(&record);
  QRNMeshElem elem(&record);
  QRNMeshWedge wedge(&record);
  TestMeshRef ref(&record);
  QRNMeshWireVert wireEnd(&record);
  QRNMeshElemEdge elemSide(&record);
  QRNObject bare(&record);
  struct Row
  {
    const char* name;
    // Held through the interface, so that getType is asked the way a caller without the concrete
    // class would ask it.
    QRN::CompGeom::Utility::Object* object;
    int type;
  };
  const Row rows[] = {
      {"object without a kind", &bare, -1},
      {"node", &node, 200000001},
      {"edge", &edge, 200000002},
      {"patch", &patch, 200000003},
      {"group", &group, 300000000},
      {"plain mesh", &mesh, 300000001},
      {"edge mesh", edge.mesh, 300000002},
      {"patch mesh", patch.mesh, 300000003},
      {"wedge", &wedge, 300000005},
      {"vertex", &vert, 300000006},
      {"wire", &wire, 300000007},
      {"element", &elem, 300000008},
      {"element side", &elemSide, 300000013},
      {"wire end", &wireEnd, 300000014},
      {"mesh reference", &ref, 300000015},
  };
  for (const Row& row : rows)
    EXPECT_EQ(row.object->getType(), row.type) << row.name;

  // Back from the interface by RTTI: null for another kind.
  QRN::CompGeom::Utility::Object* asObject = &node;
  EXPECT_EQ(dynamic_cast<QRNNode*>(asObject), &node);
  EXPECT_EQ(dynamic_cast<QRNEdge*>(asObject), nullptr);
  QRN::CompGeom::Mesher::Node* asNode = &node;
  // The cast starts from the mesher's view of the node. dynamic_cast searches the complete object,
  // so it finds the topological base even if neither base derives from the other.
  EXPECT_EQ(dynamic_cast<QRNTopologicalObject*>(asNode), &node);
}

TEST(ObjectBaseTest, HtmlHookWritesNothing)
{
  Plain plain(nullptr);
  std::ostringstream out;
  // Comparing addresses shows that the hook returns the very stream it was given, so calls can be
  // chained.
  EXPECT_EQ(&plain.getHTMLInfo(out), &out);
  EXPECT_TRUE(out.str().empty());
}

TEST(ObjectBaseTest, PaintersArePerClass)
{
  QRNSkinParameters record;
  QRNNode node(&record, QRNReal3D());
  QRNEdge edge(&record, &node, &node);
  QRNPatch patch(&record);
  node.draw();  // no painter: nothing happens
  edge.basicDraw();

  RecordingPainter nodes, meshes;
  // Only these two classes get a painter. The edge, the patch and the patch's mesh are drawn below
  // as well, and must reach neither recorder.
  QRNNode::painter = &nodes;
  QRNMesh1D::painter = &meshes;
  node.draw();
  node.basicDraw();
  edge.draw();
  patch.draw();
  edge.mesh->draw();
  patch.mesh->draw();
  // The recorders are locals: a static pointer left set would dangle after this test, and the next
  // draw of a node or edge mesh would call through it.
  QRNNode::painter = nullptr;
  QRNMesh1D::painter = nullptr;

  EXPECT_EQ(nodes.drawn, std::vector<QRNPaintSetting*>{&node});
  EXPECT_EQ(nodes.basic, std::vector<QRNPaintSetting*>{&node});
  // The patch's mesh was drawn too, but its class does not share the painter of QRNMesh1D, so one
  // entry is expected rather than two.
  EXPECT_EQ(meshes.drawn, std::vector<QRNPaintSetting*>{edge.mesh});
  EXPECT_TRUE(meshes.basic.empty());
}

TEST(ObjectBaseTest, OnePainterDrawsSkinEntitiesAndKitCurves)
{
  // The host implements one drawing interface for both libraries.
  QRNSkinParameters record;
  QRNNode node(&record, QRNReal3D(1, 2, 3));
  QRNSegment segment(&record, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
  RecordingPainter host;
  QRNPainter* const interface = &host;
  QRNNode::painter = interface;
  QRNSegment::painter = interface;
  node.draw();
  segment.draw();
  segment.basicDraw();
  QRNNode::painter = nullptr;
  QRNSegment::painter = nullptr;

  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  // The node comes first because the list follows call order.
  EXPECT_EQ(host.drawn, (std::vector<QRNPaintSetting*>{&node, &segment}));
  EXPECT_EQ(host.basic, std::vector<QRNPaintSetting*>{&segment});
  // Stops the test before the indexing below if an entry is missing.
  ASSERT_EQ(host.drawn.size(), 2u);
  EXPECT_EQ(dynamic_cast<QRNNode*>(host.drawn[0]), &node);
  EXPECT_EQ(dynamic_cast<QRNSegment*>(host.drawn[1]), &segment);
}

TEST(ObjectBaseTest, CopiesAndAssignmentsOfPaintSettings)
{
  // Declared before the objects that hold counted data, so it is destroyed after them and their
  // destructors can still decrement it.
  int alive = 0;
  QRNSkinParameters record, other;
  Plain source(&record, QRNTopologicalObject::EDGE);
  source.setColor(QRNReal3D(0.5, 0.25, 1));
  source.setLongTag(7);
  source.setSelected(true);
  source.setVisible(false);
  source.getAttributes().setAttribute("KEY", "value");
  // The object takes ownership, so the count stays at 1 for as long as source keeps this data.
  source.setDisplayData(new CountedData(alive));

  {
    Plain copy(source);
    EXPECT_EQ(copy.getType(), 200000002);
    EXPECT_EQ(copy.getLongTag(), 7);
    EXPECT_TRUE(copy.isSelected());
    EXPECT_FALSE(copy.isVisible());
    // Drawing data has one owner and is not carried over by a copy; sharing the pointer would
    // release it twice.
    EXPECT_EQ(copy.getDisplayData(), nullptr);
    EXPECT_TRUE(sameColor(copy.getColor(), QRNReal3D(0.5, 0.25, 1)));
    // Separate colour records and attribute sets.
    copy.setColor(QRNReal3D(0, 1, 0));
    copy.getAttributes().setAttribute("KEY", "changed");
    EXPECT_TRUE(sameColor(source.getColor(), QRNReal3D(0.5, 0.25, 1)));
    char text[16];
    ASSERT_TRUE(source.getAttributes().getAttribute("KEY", text, sizeof text));
    EXPECT_STREQ(text, "value");
  }
  EXPECT_TRUE(sameColor(source.getColor(), QRNReal3D(0.5, 0.25, 1)));  // the copy's release left it alone

  struct Case
  {
    const char* name;
    bool sourceHasColor;
    QRNReal3D expected;
  };
  const Case cases[] = {
      {"source with a colour", true, QRNReal3D(0.5, 0.25, 1)},
      {"source without: the target keeps its own", false, QRNReal3D(0, 0, 1)},
  };
  for (const Case& c : cases) {
    Plain target(&other);
    target.setColor(QRNReal3D(0, 0, 1));
    // The count rises to 2 here and must be back at 1 after the assignment, while target still
    // exists.
    target.setDisplayData(new CountedData(alive));
    // A key the source lacks, to tell replacing the attribute set from merging into it.
    target.getAttributes().setAttribute("OLD", 1);
    Plain withoutColor(&record, QRNTopologicalObject::PATCH);
    // Both cases go through the same checks; only the colour differs. With source the blue target
    // turns to (0.5, 0.25, 1), with the colourless object it stays (0, 0, 1).
    Plain& from = c.sourceHasColor ? source : withoutColor;
    target = from;
    EXPECT_EQ(target.getType(), from.getType()) << c.name;
    // The target was made on the other record, so assignment moves it to the record of its source.
    EXPECT_EQ(target.getParameters(), &record) << c.name;
    EXPECT_EQ(target.getDisplayData(), nullptr) << c.name;
    EXPECT_EQ(alive, 1) << c.name;  // the target's drawing data released, the source's kept
    EXPECT_FALSE(target.getAttributes().hasAttribute("OLD")) << c.name;
    EXPECT_TRUE(sameColor(target.getColor(), c.expected)) << c.name;
  }
  const QRNReal3D before = source.getColor();
  Plain& self = source;
  // Self-assignment must change nothing. An ordinary assignment drops the target's drawing data,
  // which here is also the source's.
  source = self;
  EXPECT_TRUE(sameColor(source.getColor(), before));
  EXPECT_NE(source.getDisplayData(), nullptr);
}

TEST(ObjectBaseTest, BoxAndPointValidity)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Row
  {
    const char* name;
    QRNBox box;
    bool finite;
    bool empty;
  };
  // Finite and empty are independent answers. A reversed x range makes a box empty even when other
  // bounds are NaN, while a NaN bound alone does not, since comparisons with NaN are false.
  const Row rows[] = {
      {"point box", QRNBox(QRNReal3D(1, 2, 3), QRNReal3D(1, 2, 3)), true, false},
      {"min x above max x", QRNBox(QRNReal3D(1, -5, -5), QRNReal3D(0, 5, 5)), true, true},
      {"min x above max x, others NaN", QRNBox(QRNReal3D(1, nan, 0), QRNReal3D(0, 1, nan)), false, true},
      {"NaN bound", QRNBox(QRNReal3D(0, nan, 0), QRNReal3D(1, 1, 1)), false, false},
      {"infinite bound", QRNBox(QRNReal3D(-inf, 0, 0), QRNReal3D(1, 1, 1)), false, false},
      {"default empty box", QRNBox(), true, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.box.isFinite(), row.finite) << row.name;
    EXPECT_EQ(row.box.isEmpty(), row.empty) << row.name;
  }
  EXPECT_TRUE(QRNReal2D(0, 0).isFinite());
  EXPECT_FALSE(QRNReal2D(inf, 0).isFinite());
  EXPECT_FALSE(QRNReal2D(0, nan).isFinite());
}

TEST(ObjectBaseTest, ObjectPointerAttributes)
{
  QRNSkinParameters record;
  QRNNode node(&record, QRNReal3D());
  QRNEdge edge(&record, &node, &node);
  QRNPatch patch(&record);
  AttributeImpl& attributes = patch.attributeSet();
  // Preset to a real object, so that a failed lookup can be seen to leave the output untouched.
  QRNObject* read = &patch;
  EXPECT_FALSE(attributes.getPointer("PARENT_EDGE", read));
  EXPECT_EQ(read, &patch);

  attributes.setPointer("PARENT_EDGE", &edge);
  AttributeImpl::setString(attributes["NAME"], "kept");
  ASSERT_TRUE(attributes.getPointer("PARENT_EDGE", read));
  EXPECT_EQ(dynamic_cast<QRNEdge*>(read), &edge);
  EXPECT_EQ(dynamic_cast<QRNPatch*>(read), nullptr);
  // The copied set keeps the same address; the edge itself is not cloned.
  const AttributeImpl copy(attributes);
  ASSERT_TRUE(copy.getPointer("PARENT_EDGE", read));
  EXPECT_EQ(read, static_cast<QRNObject*>(&edge));

  // The pointer is not written to the text form.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  writeAttributes(file, attributes);
  std::rewind(file);
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  std::fclose(file);
  EXPECT_EQ(std::string(line), " A:\"NAME\"=\"kept\"\n");

  attributes.setAttribute("PARENT_EDGE", 3);
  // The key exists but holds a number, so the lookup succeeds and yields null. A missing key, as
  // above, returns false and leaves the output alone.
  ASSERT_TRUE(attributes.getPointer("PARENT_EDGE", read));
  EXPECT_EQ(read, nullptr);
  int number = 0;
  attributes.setPointer("PARENT_EDGE", &edge);
  EXPECT_TRUE(attributes.getAttribute("PARENT_EDGE", number));
  EXPECT_EQ(number, 0);  // a pointer reads as 0 through the integer getter
}

// The skin of a record is the object's own answer: an object made at the
// address of a skin that is gone must not be taken for it.
TEST(ObjectBaseTest, SkinOfARecordFollowsTheObjectAtItsAddress)
{
  // Large enough for either class and aligned for the derived one, so both can be built in turn at
  // the same address.
  alignas(QRNSkin) unsigned char storage[sizeof(QRNSkin) > sizeof(QRNSkinParameters) ? sizeof(QRNSkin)
                                                                                     : sizeof(QRNSkinParameters)];
  auto* skin = new (storage) QRNSkin;
  QRNSkinParameters* record = skin;
  EXPECT_EQ(SkinContext::of(record), static_cast<SkinContext*>(skin));
  EXPECT_EQ(SkinContext::skinOf(record), skin);
  // Objects made by placement new are ended by an explicit destructor call; delete would try to
  // free stack memory.
  skin->~QRNSkin();

  auto* plain = new (storage) QRNSkinParameters;
  // Confirms the premise of the test: the plain record really sits where the skin's record was, so
  // an answer remembered by address would be wrong.
  EXPECT_EQ(static_cast<void*>(plain), static_cast<void*>(record));
  EXPECT_EQ(SkinContext::of(plain), nullptr);
  EXPECT_EQ(SkinContext::skinOf(plain), nullptr);
  plain->~QRNSkinParameters();

  auto* again = new (storage) QRNSkin;
  EXPECT_EQ(SkinContext::skinOf(again), again);
  SkinContext* elsewhere = nullptr;
  // Asks from another thread, so an answer that relied on thread-local state would fail. join
  // comes before elsewhere is read, which makes the read free of a race.
  std::thread([&] { elsewhere = SkinContext::of(static_cast<QRNSkinParameters*>(again)); }).join();
  EXPECT_EQ(elsewhere, static_cast<SkinContext*>(again));
  again->~QRNSkin();
  EXPECT_EQ(SkinContext::of(static_cast<QRNSkinParameters*>(nullptr)), nullptr);
}

}  // namespace
