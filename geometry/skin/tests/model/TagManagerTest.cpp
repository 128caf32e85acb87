#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNTagManager.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

class Named : public QRNTopologicalObject
{
public:
  explicit Named(int type = 200000000) : QRNTopologicalObject(nullptr, QRNObject::Type(type)) {}
  QRNBox getBox() const override { return QRNBox(); }
  std::string name() { return QRNTagManager::nameOf(this); }
};

class TagManagerTest : public testing::Test
{
protected:
  void SetUp() override { QRNTagManager::reset(); }
};

TEST_F(TagManagerTest, AutomaticNamesCountPerWord)
{
  Named a, b, c, d, e;
  QRNTagManager::setAutomaticNameOfType(&a, "Segment");
  QRNTagManager::setAutomaticNameOfType(&b, std::string("Segment"));
  QRNTagManager::setAutomaticNameOfType(&c, 200000002);  // an edge's code has no word
  QRNTagManager::setAutomaticNameOfType(&d, 200000002);
  Named node(200000001);
  QRNTagManager::setAutomaticName(&node);
  QRNTagManager::setAutomaticNameOfType(&e, 300000011);
  EXPECT_EQ(a.name(), "Segment1");
  EXPECT_EQ(b.name(), "Segment2");
  EXPECT_EQ(c.name(), "Object1");
  EXPECT_EQ(d.name(), "Object2");
  EXPECT_EQ(node.name(), "Node1");
  EXPECT_EQ(e.name(), "Canonical_Disk1");
  EXPECT_EQ(QRNTagManager::getLastTaggedName(), "Canonical_Disk1");
}

TEST_F(TagManagerTest, ChosenNamesAreSkippedAndFreed)
{
  Named chosen, second, third, other;
  ASSERT_TRUE(QRNTagManager::setName(&chosen, "Node1"));
  QRNTagManager::setAutomaticNameOfType(&second, 200000001);
  QRNTagManager::setAutomaticNameOfType(&third, 200000001);
  EXPECT_EQ(second.name(), "Node2");
  EXPECT_EQ(third.name(), "Node3");

  EXPECT_FALSE(QRNTagManager::setName(&other, "Node2"));
  EXPECT_FALSE(QRNTagManager::setName(nullptr, "Nobody"));  // no name is taken for no object
  EXPECT_FALSE(QRNTagManager::isUsed("Nobody"));
  EXPECT_FALSE(other.getAttributes().hasAttribute("TAG"));
  EXPECT_TRUE(QRNTagManager::setName(&chosen, "Renamed"));  // Node1 is free again
  EXPECT_TRUE(QRNTagManager::setName(&other, "Node1"));
  // An automatic name does not release the one it replaces.
  QRNTagManager::setAutomaticNameOfType(&other, "Disk");
  EXPECT_TRUE(QRNTagManager::isUsed("Node1"));
}

TEST_F(TagManagerTest, CopiesAndMovedNames)
{
  Named arc, copy1, copy2, disk, target, nameless, unnamedCopy;
  QRNTagManager::setName(&arc, "Arc3");
  QRNTagManager::setNameToCopy(&copy1, &arc);
  QRNTagManager::setNameToCopy(&copy2, &arc);
  QRNTagManager::setNameToCopy(&unnamedCopy, &nameless);
  EXPECT_EQ(copy1.name(), "Arc3Copy");
  EXPECT_FALSE(copy2.getAttributes().hasAttribute("TAG"));
  EXPECT_FALSE(unnamedCopy.getAttributes().hasAttribute("TAG"));

  QRNTagManager::setName(&disk, "Disk1");
  QRNTagManager::copyName(&target, &disk);
  EXPECT_EQ(target.name(), "Disk1");
  EXPECT_EQ(disk.name(), "Disk1");
  EXPECT_TRUE(QRNTagManager::isUsed("Disk1"));
  Named third;
  EXPECT_FALSE(QRNTagManager::setName(&third, "Disk1"));

  // A "TAG" of another kind reads as no name.
  Named odd;
  odd.getAttributes().setAttribute("TAG", 5);
  EXPECT_EQ(odd.name(), "");
}

TEST_F(TagManagerTest, LastTaggedAfterResetOrDeath)
{
  EXPECT_EQ(QRNTagManager::getLastTaggedName(), "");
  QRNTagManager::setNameToLastTagged("Nothing");
  EXPECT_FALSE(QRNTagManager::isUsed("Nothing"));

  // Skin entities, the surface kit's own objects and bare objects alike.
  QRNSkinParameters record;
  struct Case
  {
    const char* name;
    std::function<QRNObject*()> make;
    const char* automatic;
  };
  const Case cases[] = {
      {"skin entity", [] { return new Named; }, "Object1"},
      {"segment", [&record] { return new QRNSegment(&record, QRNReal3D(), QRNReal3D(1, 0, 0)); }, "Segment1"},
      {"bare object", [&record] { return new QRNObject(&record); }, "Object2"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QRNObject> doomed(c.make());
    QRNTagManager::setAutomaticName(doomed.get());
    EXPECT_EQ(QRNTagManager::getLastTaggedName(), c.automatic) << c.name;
    doomed.reset();
    // Writing through the dead object would be a use after free (ASan).
    QRNTagManager::setNameToLastTagged("Late");
    EXPECT_EQ(QRNTagManager::getLastTaggedName(), "") << c.name;
    EXPECT_FALSE(QRNTagManager::isUsed("Late")) << c.name;
  }

  // Another object's death leaves the last named one in place.
  Named kept;
  QRNTagManager::setName(&kept, "Kept");
  delete new QRNSegment(&record);
  EXPECT_EQ(QRNTagManager::getLastTaggedName(), "Kept");

  Named survivor;
  QRNTagManager::setAutomaticName(&survivor);
  QRNTagManager::setNameToLastTagged("Late");
  EXPECT_EQ(survivor.name(), "Late");
}

// A copy is a snapshot of the registry: names given after it are forgotten
// when it is assigned back, and the copy forgets a dying object too.
TEST_F(TagManagerTest, SnapshotAssignedBack)
{
  Named before;
  QRNTagManager::setAutomaticNameOfType(&before, "Segment");
  const QRNTagManager saved(QRNTagManager::get());
  Named after;
  QRNTagManager::setAutomaticNameOfType(&after, "Segment");
  QRNTagManager::setName(&after, "Chosen");
  EXPECT_TRUE(QRNTagManager::isUsed("Chosen"));

  QRNTagManager::get() = saved;
  EXPECT_FALSE(QRNTagManager::isUsed("Chosen"));
  EXPECT_TRUE(QRNTagManager::isUsed("Segment1"));
  EXPECT_EQ(QRNTagManager::getLastTaggedName(), "Segment1");
  Named next;
  QRNTagManager::setAutomaticNameOfType(&next, "Segment");
  EXPECT_EQ(next.name(), "Segment2");
  QRNTagManager& registry = QRNTagManager::get();
  registry = registry;  // nothing on self-assignment
  EXPECT_EQ(QRNTagManager::getLastTaggedName(), "Segment2");
  EXPECT_EQ(QRNTagManager::typeWord(200000001), "Node");

  // A snapshot whose last named object dies does not bring it back.
  auto doomed = std::make_unique<Named>();
  QRNTagManager::setName(doomed.get(), "Doomed");
  QRNTagManager held(QRNTagManager::get());
  doomed.reset();
  QRNTagManager::get() = held;
  EXPECT_EQ(QRNTagManager::getLastTaggedName(), "");
  EXPECT_TRUE(QRNTagManager::isUsed("Doomed"));
}

}  // namespace
